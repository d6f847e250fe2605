#pragma once

// The records of the restaurant system, their JSON readers and writers and their server calls.
namespace Model {
inline constexpr int version = 1;
}
