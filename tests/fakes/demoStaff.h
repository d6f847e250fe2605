#pragma once

#include <QDate>

class FakeMainService;

// The staff calls of the fake main service, over the store's collections "employees",
// "positions", "attendances" (each sheet holding its shifts under "items") and "timeBalances":
//
// - GET "branch/employees", POST and PUT "employee", DELETE "branch/employee?employeeId=".
// - GET "positions".
// - GET "attendances?start=&end=" ("yyyy-MM-dd"): the sheets that start on a day of the range.
// - GET "time/balance?date=" ("yyyy.MM.dd"): the day's norm, or no data for a day without one.
// - POST "attendance" (a new sheet from its two dates), DELETE "attendance?id=".
// - GET "attendance/item?attId=": the sheet's shifts.
// - POST "attendance/item": a shift with its employee's names and its position's name and rate;
//   without a sheet it joins the first sheet of its arrival's day (one is made when the day has
//   none). PUT changes the stored shift of the body's "Oid"; DELETE "attendance/item?id=".
//   Worked hours are the hours from arrival to departure (0 without both); a change clears the
//   salary.
// - GET "attendance/salary/calculate?branchId=&attId=": every shift of the sheet is paid its
//   hours × hourlyPay × its position's rate (an intern position: hours × its hourly pay).
namespace DemoStaff {

// The pay of one hour at rate 1.
constexpr double hourlyPay = 5000;

void install(FakeMainService &service);

// Believable staff for a branch: six employees on four positions (one an intern position), and
// around `today`: the day's two sheets (a day shift and a night shift 22:00 to 06:00), the
// norms of the days from three days back to three ahead, and two sheets on the day before.
void seed(FakeMainService &service, const QDate &today);

} // namespace DemoStaff
