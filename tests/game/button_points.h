// A point well inside each button, away from every bound, for tests that
// press a button rather than probe its edges.
#pragma once

constexpr int kBuyOneX = 300, kBuyOneY = 100;
constexpr int kSellOneX = 300, kSellOneY = 400;
constexpr int kBuyAllX = 100, kBuyAllY = 250;
constexpr int kSellAllX = 500, kSellAllY = 250;
constexpr int kShopStartX = 500, kShopStartY = 430;
constexpr int kTitleStartX = 300, kTitleStartY = 220;
