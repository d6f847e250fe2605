#pragma once

#include <QDate>
#include <QDateTime>

class FakeMainService;
class MainServiceFixture;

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
// - POST and PUT "position": a named position with a coefficient above 0, or an intern position
//   with an hourly pay above 0; anything else is refused.
// - POST "time/balance?startDate=&endDate=": each day of the range without a norm gets one made
//   from its weekday's defaults. POST "time/balance/item" adds a position's hours to the norm of
//   its "timeId"; PUT "time/balance" changes the hours of the item of its "id".
// - GET "default/time/balance" (collection "defaultTimes", weekdays numbered 1 Sunday to
//   7 Saturday), POST "default/time/balance?weeks=" (refused for a weekday that has a record),
//   POST "default/time/balance/item?positionId=&time=" and PUT "default/time/balance/item?time=".
//   Items need a known position and a stored parent.
// - GET "employee/salaries?start=&end=&branchId=" ("yyyy-MM-dd HH:mm:ss.zzz"): one line per
//   employee with the paid days of [start, end) (collection "salaryDays") as its items.
namespace DemoStaff {

// The pay of one hour at rate 1.
constexpr double hourlyPay = 5000;

void install(FakeMainService &service);

// Believable staff for a branch: six employees on four positions (one an intern position), and
// around `today`: the day's two sheets (a day shift and a night shift 22:00 to 06:00), the
// norms of the days from three days back to three ahead, and two sheets on the day before; the
// weekday defaults of Monday to Friday; paid days over the five weeks up to `today`.
void seed(FakeMainService &service, const QDate &today);
// seed() for the day of `now`, as it stands at `now`: no shift starts or ends after it (a shift
// whose departure would come later has none yet), no sheet starts after it, and only days that
// ended are paid. The demo service's staff.
void seedUpTo(FakeMainService &service, const QDateTime &now);

// A test's fresh fake main service with the staff calls, seeded around `today`; false when it
// could not listen.
bool start(MainServiceFixture &service, const QDate &today);

// The position, norm and salary calls (install() adds them too).
void installPay(FakeMainService &service);

} // namespace DemoStaff
