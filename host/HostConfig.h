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
/// Six-character token of the first win of level 1 to 10; empty for other levels.
std::string LevelPassToken(int level);
/// Tokens of a free ball-skin offer after a win, and of one granted.
inline const char* FreeSkinOfferToken() { return "fs0off"; }
inline const char* FreeSkinGrantedToken() { return "fs0got"; }
/// Tokens of the lose dialog's skip offer with a video ready, and of a skip request.
inline const char* SkipOfferToken() { return "sk0off"; }
inline const char* SkipRequestToken() { return "sk0req"; }

}  // namespace host_config
