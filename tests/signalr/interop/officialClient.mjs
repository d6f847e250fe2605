// Drives the official SignalR JavaScript client against a hub server, step by step.
//
//   node officialClient.mjs <hub address> <scenario> [options as JSON]
//
// Every step prints one JSON line on standard output ({"event": name, ...}) and then waits for
// a line on standard input before it goes on, so the program that runs this script can check
// the server's side and act on it (push a call, close, restart) in between. Errors of the
// script itself end it with {"event": "failed", "error": ...} and exit code 1.
//
// Scenarios:
//   conversation  negotiate and connect (every transport the client knows may be offered),
//                 invoke with a result and with an error, a call of the server, pings both ways,
//                 a server close that allows a reconnect, a restart of the server, a server close
//                 for good.
//   idle          connect with the WebSockets transport alone and stay idle past the client's
//                 server time-out; report whether the connection stayed up.
//   protocolError connect without automatic reconnect, invoke "Pending" (which the server
//                 leaves unanswered), let the test send its wire text, then report how the
//                 invocation ended and whether the connection closed.
import * as signalR from "@microsoft/signalr";
import * as readline from "node:readline";

const [url, scenario, optionsText] = process.argv.slice(2);
const options = optionsText ? JSON.parse(optionsText) : {};

const input = readline.createInterface({ input: process.stdin });
const lines = [];
const lineWaiters = [];
input.on("line", (line) => {
    const waiter = lineWaiters.shift();
    if (waiter)
        waiter(line);
    else
        lines.push(line);
});
input.on("close", () => {
    // The test ended: nobody will tell the script to go on.
    process.exit(3);
});

function print(event, data = {}) {
    process.stdout.write(JSON.stringify({ event, ...data }) + "\n");
}

function nextLine() {
    if (lines.length)
        return Promise.resolve(lines.shift());
    return new Promise((resolve) => lineWaiters.push(resolve));
}

// Prints the step and waits until the test has checked it.
async function step(event, data = {}) {
    print(event, data);
    await nextLine();
}

// The next time one of the connection's callbacks fires.
function nextCallback(register) {
    return new Promise((resolve) => register(resolve));
}

function build(transport) {
    const builder = new signalR.HubConnectionBuilder()
        .withUrl(url, transport === undefined ? {} : { transport })
        .configureLogging(signalR.LogLevel.Warning);
    if (options.reconnectDelays)
        builder.withAutomaticReconnect(options.reconnectDelays);
    const connection = builder.build();
    if (options.serverTimeoutMs)
        connection.serverTimeoutInMilliseconds = options.serverTimeoutMs;
    if (options.keepAliveMs)
        connection.keepAliveIntervalInMilliseconds = options.keepAliveMs;
    return connection;
}

// Callbacks that may fire more than once, as promises of their next firing.
function watch(connection) {
    const events = { reconnecting: [], reconnected: [], closed: [] };
    const waiters = { reconnecting: [], reconnected: [], closed: [] };
    const fire = (name, value) => {
        const waiter = waiters[name].shift();
        if (waiter)
            waiter(value);
        else
            events[name].push(value);
    };
    connection.onreconnecting((error) => fire("reconnecting", error ? error.message : ""));
    connection.onreconnected((id) => fire("reconnected", id));
    connection.onclose((error) => fire("closed", error ? error.message : ""));
    return (name) => events[name].length ? Promise.resolve(events[name].shift())
                                         : new Promise((resolve) => waiters[name].push(resolve));
}

async function invoke(connection, method, ...args) {
    try {
        const result = await connection.invoke(method, ...args);
        return { ok: true, result: result === undefined ? null : result };
    } catch (error) {
        return { ok: false, error: error.message };
    }
}

async function conversation() {
    const connection = build(undefined);
    const next = watch(connection);
    const serverCalls = [];
    const callWaiters = [];
    connection.on("OnOrderChanged", (...args) => {
        const waiter = callWaiters.shift();
        if (waiter)
            waiter(args);
        else
            serverCalls.push(args);
    });
    const nextServerCall = () => serverCalls.length ? Promise.resolve(serverCalls.shift())
                                                    : new Promise((resolve) => callWaiters.push(resolve));

    await connection.start();
    await step("started", { connectionId: connection.connectionId, state: connection.state });

    await step("invoked", { method: "Join", ...(await invoke(connection, "Join", "device-7")) });
    await step("invoked", { method: "Refused", ...(await invoke(connection, "Refused")) });

    const call = nextServerCall();
    await step("awaitingServerCall");
    await step("serverCall", { method: "OnOrderChanged", arguments: await call });

    // The client's keep-alive pings go out and the server's come in while nothing else happens.
    await step("idle", { state: connection.state });

    let reconnecting = next("reconnecting");
    let reconnected = next("reconnected");
    await step("awaitingClose");
    await step("reconnected", { error: await reconnecting, connectionId: await reconnected,
                                state: connection.state });
    await step("invoked", { method: "Join", ...(await invoke(connection, "Join", "device-7")) });

    reconnecting = next("reconnecting");
    reconnected = next("reconnected");
    await step("awaitingRestart");
    await step("reconnected", { error: await reconnecting, connectionId: await reconnected,
                                state: connection.state });
    await step("invoked", { method: "Join", ...(await invoke(connection, "Join", "device-7")) });

    const closed = next("closed");
    await step("awaitingClose");
    await step("closed", { error: await closed, state: connection.state });
}

async function idle() {
    const connection = build(signalR.HttpTransportType.WebSockets);
    const next = watch(connection);
    await connection.start();
    await step("started", { connectionId: connection.connectionId, state: connection.state });
    // Staying connected is what is checked, so this waits for a span: three server time-outs,
    // or less when the connection is lost before.
    const span = 3 * connection.serverTimeoutInMilliseconds;
    const lost = await Promise.race([
        next("closed").then((error) => ({ lost: true, error })),
        next("reconnecting").then((error) => ({ lost: true, error })),
        new Promise((resolve) => setTimeout(() => resolve({ lost: false, error: "" }), span)),
    ]);
    await step("idled", { ...lost, spanMs: span, state: connection.state });
    await connection.stop();
}

async function protocolError() {
    const connection = build(signalR.HttpTransportType.WebSockets);
    const next = watch(connection);
    await connection.start();
    const closed = next("closed").then((error) => ({ closed: true, closeError: error }));
    const pending = invoke(connection, "Pending");
    await step("invoking", { state: connection.state });
    // The wire text has been sent: wait for the invocation's end and the close, or a while.
    const span = 3000;
    const outcome = await Promise.race([
        Promise.all([pending, closed]).then(([invocation, close]) => ({ pending: false, invocation, ...close })),
        new Promise((resolve) => setTimeout(() => resolve({ pending: true, closed: false }), span)),
    ]);
    await step("ended", { ...outcome, state: connection.state });
    await connection.stop();
}

try {
    if (scenario === "conversation")
        await conversation();
    else if (scenario === "idle")
        await idle();
    else if (scenario === "protocolError")
        await protocolError();
    else
        throw new Error(`unknown scenario ${scenario}`);
    print("done");
    process.exit(0);
} catch (error) {
    print("failed", { error: error && error.message ? error.message : String(error) });
    process.exit(1);
}
