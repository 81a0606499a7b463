// Progress of the journey recorded by the gates and the ride start: municipality
// visits and route challenges.
#pragma once

void RecordMunicipalityVisit(int municipality, int level);
void CheckRouteChallenges();
