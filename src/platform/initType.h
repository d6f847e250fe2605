#pragma once

// The environment of the card processor's backend handed to the card link.
enum class InitType { production };
