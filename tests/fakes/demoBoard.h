#pragma once

class FakeMainService;

// The table service of the demo branch: three more tables still eating and not yet paid today
// (with the day's others, the board shows five open tables). Their sums follow from their lines.
namespace DemoBoard {
void install(FakeMainService &service);
} // namespace DemoBoard
