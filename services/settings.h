// Deployment settings: advert unit identifiers, outside pages and the store identifier. Build
// settings with defaults; a deployment passes -DESCAPE_<NAME>="..." to change one.
#pragma once

#ifndef ESCAPE_BANNER_UNIT
#define ESCAPE_BANNER_UNIT "house-banner-01"
#endif
#ifndef ESCAPE_INTERSTITIAL_UNIT
#define ESCAPE_INTERSTITIAL_UNIT "house-interstitial-01"
#endif
#ifndef ESCAPE_REWARDED_UNIT
#define ESCAPE_REWARDED_UNIT "house-rewarded-01"
#endif
#ifndef ESCAPE_WALKTHROUGH_PAGE
#define ESCAPE_WALKTHROUGH_PAGE "https://kestrel-games.example/kestrel-house/walkthrough"
#endif
#ifndef ESCAPE_MORE_GAMES_PAGE
#define ESCAPE_MORE_GAMES_PAGE "https://store.example/developer/kestrel-games"
#endif
#ifndef ESCAPE_PROMO_PAGE
#define ESCAPE_PROMO_PAGE "https://store.example/app/kestrel-lighthouse?hl=en"
#endif
#ifndef ESCAPE_STORE_ID
#define ESCAPE_STORE_ID "123456"
#endif

namespace game::settings {
inline constexpr const char* bta = ESCAPE_BANNER_UNIT;        // banner unit
inline constexpr const char* ita = ESCAPE_INTERSTITIAL_UNIT;  // interstitial unit
inline constexpr const char* mta = ESCAPE_REWARDED_UNIT;      // rewarded video unit
inline constexpr const char* walkthroughPage = ESCAPE_WALKTHROUGH_PAGE;
inline constexpr const char* moreGamesPage = ESCAPE_MORE_GAMES_PAGE;
inline constexpr const char* promoPage = ESCAPE_PROMO_PAGE;
inline constexpr const char* storeId = ESCAPE_STORE_ID;
}  // namespace game::settings
