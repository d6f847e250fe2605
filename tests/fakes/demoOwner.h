#pragma once

class FakeMainService;

// The owner's restaurants in the demo: a logo uploaded to "master/logo" is kept by the fake and
// served back from its own address ("demo/logo?name="), so the restaurant list shows it. Call
// after the restaurant calls are installed (DemoData::install).
namespace DemoOwner {
void install(FakeMainService &service);
}
