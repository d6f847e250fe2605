#pragma once

class FakeInventoryService;

// The demo's technology cards: a few of the demo menu's products (by their menu codes) registered
// in the inventory with the ingredients of one portion on the demo materials, one registered
// without ingredients yet, the rest of the menu still to be registered; the card paths of the fake
// keep what the screen changes.
namespace DemoTechCards {
void install(FakeInventoryService &inventory);
} // namespace DemoTechCards
