#pragma once
// Configuration of the host side: analytics event tokens. These are the
// values the analytics services know the events by; they are not secrets.
#include <string>

namespace host_config {

/// Six-character analytics token of the start of level 1 to 10; empty for other levels.
std::string LevelStartToken(int level);
/// Token of a free start-prop offer, and of one granted.
inline const char* FreePropOfferToken() { return "fp0off"; }
inline const char* FreePropGrantedToken() { return "fp0got"; }

}  // namespace host_config
