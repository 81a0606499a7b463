#include "pack_statistics.h"

namespace {

// Municipalities: the count at (152, 1) and the counts by level at (56, 27), (138,
// 27) and (222, 27); the distance at (112, 43), national at (54, 66) and other
// railways at (194, 66) (the positions where the column prints, within the picture).
const StatLabel kMunicipalityRows[] = {
    {kStatMunicipalities, 8, 24, 20, u8"市町村", false},
    {kStatMunicipalitiesPassed, 54, 40, 12, u8"通過", true},
    {kStatMunicipalitiesGotOff, 136, 40, 12, u8"乗降", true},
    {kStatMunicipalitiesUsed, 220, 40, 12, u8"利用", true},
    {kStatDistance, 8, 62, 16, u8"乗車距離", false},
    {kStatKm, 210, 64, 11, u8"km", false},
    {kStatDistanceNational, 52, 79, 12, u8"国鉄", true},
    {kStatDistanceOther, 192, 79, 12, u8"私鉄等", true},
};

// Lines: the distance at (108, 5), national at (136, 35) and other railways at (136, 57).
const StatLabel kLineRows[] = {
    {kStatDistance, 8, 26, 18, u8"乗車距離", false},
    {kStatKm, 222, 28, 11, u8"km", false},
    {kStatDistanceNational, 130, 51, 14, u8"国鉄線", true},
    {kStatDistanceOther, 130, 73, 14, u8"私鉄等", true},
    {kStatKm, 218, 51, 11, u8"km", false},
    {kStatKm, 218, 73, 11, u8"km", false},
};

// The rows shared by both goals, from the stations down: the sums at x 158 and the
// parts at x 66, 166 and 238. The route challenges row counts challenges done (a
// challenge's lines ridden and both its end stations photographed), not lines.
const StatLabel kCommonRows[] = {
    {kStatStations, 8, 102, 16, u8"下車駅", false},
    {kStatStationsRailway, 62, 119, 12, u8"駅", true},
    {kStatStationsCity, 162, 119, 12, u8"市内", true},
    {kStatStationsOther, 236, 119, 12, u8"他", true},
    {kStatChallenges, 8, 140, 16, u8"チャレンジ踏破路線", false},
    {kStatChallengesNational, 62, 157, 12, u8"国鉄", true},
    {kStatChallengesOther, 162, 157, 12, u8"私鉄等", true},
    {kStatTickets, 8, 179, 16, u8"入場券", false},
    {kStatTicketsStations, 62, 196, 12, u8"駅", true},
    {kStatTicketsOther, 162, 196, 12, u8"他", true},
    {kStatStamps, 8, 217, 16, u8"スタンプ", false},
    {kStatShops, 8, 241, 16, u8"駅弁・名物", false},
    {kStatExcursions, 8, 265, 16, u8"周遊指定地", false},
    {kStatTravelled, 8, 289, 12, u8"総移動距離", false},
    {kStatKm, 145, 289, 11, u8"km", false},
    {kStatPhotos, 218, 289, 12, u8"写真", true},
};

template <int N>
StatLabels Labels(const StatLabel (&table)[N]) {
    return StatLabels{table, N};
}

}  // namespace

StatLabels StatisticsGoalLabels(bool municipalities) {
    return municipalities ? Labels(kMunicipalityRows) : Labels(kLineRows);
}

StatLabels StatisticsCommonLabels() { return Labels(kCommonRows); }
