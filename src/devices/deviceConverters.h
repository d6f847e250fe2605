#pragma once

// The readers of a reply's data into the devices area's records, in one place. Each is declared
// beside its record; the rules are those of the model's converters: a missing payload gives the
// converter's default, a payload of the wrong shape gives nothing and the reason in *error.
//   dataToBranchMembers  list of BranchMember   missing: empty list
//   dataToChefOrders     kitchen rows grouped by "no" into ChefOrder   missing: empty list
//   dataToDevice         one Device             missing: the empty device (platform other)
//   dataToDevices        list of Device         missing: empty list
//   dataToSection        one Section            missing: the empty section (floor 0)
#include "branchMember.h"
#include "chefOrder.h"
#include "device.h"
#include "section.h"
