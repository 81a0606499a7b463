// The item row's bottle and flask (slots F6 and F7): the ShopRecords whose first name
// line the row shows for them, of the item kinds the rules fill them with, and the
// small bubble the name stands in, alone or with the mark of an empty container or
// of water behind it. The item row draws with these; the master data builder checks
// that the two records are what the row names and that their names fit the bubble.
#pragma once

#include "assets/asset_load.h"
#include "rules/shopping.h"

constexpr int kTeaBottleRecord = 16;   // slot F6
constexpr int kFlaskRecord = 215;      // slot F7
constexpr int kTeaBottleItemKind = kItemKindTea;
constexpr int kFlaskItemKind = kItemKindCanteen;

// The bubble (the parts picture's kSmallBubbleWidth x kSmallBubbleHeight cut-out) at
// (kContainerBubbleX + 74 k, kContainerBubbleY) for slot k; the name in
// kContainerNameFont from kContainerNameX + 74 k, or from kContainerMarkedNameX + 74 k
// with a mark behind it.
constexpr int kContainerBubbleX = 902;
constexpr int kContainerBubbleY = 840;
constexpr int kContainerNameX = 946;
constexpr int kContainerMarkedNameX = 926;
constexpr int kContainerNameY = 856;
constexpr int kContainerNameFont = JNRF24;
extern const char kEmptyContainerMark[];  // "(空)"
extern const char kWaterMark[];           // "(水)"
