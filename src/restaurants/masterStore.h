#pragma once

#include "master.h"

#include <functional>

// The restaurant sheets edit a copy of a restaurant; what a save stored goes into DataProvider's
// copy through this, so the restaurant screen shows it when it next draws. copy moves the
// sheet's fields over; branches and every other field stay as DataProvider has them. Nothing
// happens when DataProvider does not hold the restaurant.
void storeMasterFields(const Master &from, const std::function<void(Master &to, const Master &from)> &copy);
