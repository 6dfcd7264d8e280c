// Deployment settings: advert unit identifiers, outside pages and the store identifier. Build
// settings with defaults; a deployment passes -DESCAPE_<NAME>="..." to change one. They depend on
// nothing and belong to no subsystem: the shell (advert units, the store's rating page), services/
// (the walkthrough and promotion pages) and the programs read them, so they stand in a folder of
// their own below all of them rather than in a subsystem the shell may not include.
//
// A page setting holds an http or https address, or one of the game's own pages, which ship with
// it (rt::isOwnPage): the walkthrough built from the solver's solution, and the game's page with
// its credits. Until a deployment has real store pages, the store links open the game's page.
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
#define ESCAPE_WALKTHROUGH_PAGE "walkthrough/index.html"
#endif
#ifndef ESCAPE_MORE_GAMES_PAGE
#define ESCAPE_MORE_GAMES_PAGE "about.html#more-games"
#endif
#ifndef ESCAPE_PROMO_PAGE
#define ESCAPE_PROMO_PAGE "about.html#more-games"
#endif
// The rating service's "rate now" page; "{id}" stands for the store identifier.
#ifndef ESCAPE_RATINGS_PAGE
#define ESCAPE_RATINGS_PAGE "about.html#rate"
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
inline constexpr const char* ratingsPage = ESCAPE_RATINGS_PAGE;
inline constexpr const char* storeId = ESCAPE_STORE_ID;
}  // namespace game::settings
