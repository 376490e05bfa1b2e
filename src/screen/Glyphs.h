#pragma once

namespace rymd {

// The code page 437 characters the game draws with.
inline constexpr char fullBlock = static_cast<char>(219);
inline constexpr char lowerHalfBlock = static_cast<char>(220);
inline constexpr char upperHalfBlock = static_cast<char>(223);

}  // namespace rymd
