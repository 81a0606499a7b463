// The ending's region map: its station hotspots with what was collected at each
// station, and the panels shown while the player points at a station (the station
// panel) or at the ferry (the ferry panel). Main thread only.
#pragma once

// Rebuilds MapHotspotTable for the ending: one hotspot per station at which an
// admission ticket, a stamp, a photo or a used shop was collected, then the ferry.
void BuildEndingHotspots();
// Whether the ending's map has a hotspot for place `place` (record `station`), where
// the collection's items bought there are shown: places 1 to 999 with a map position.
struct StationRecord;
bool EndingMapHasPlace(const StationRecord& station, int place);
// The station panel of hotspot `hotspot` over the ranking list.
void DrawStationPanel(int hotspot);
// The ferry panel with its stamps; nothing when no ferry stamp was collected.
void DrawFerryPanel();
// Item icon `icon` stretched to the square (x, y)-(x + size, y + size), with
// transparency; the icon is loaded from "Tk951kmH\\%03d.png" while it is not loaded.
void DrawResultIcon(int x, int y, int size, int icon);
