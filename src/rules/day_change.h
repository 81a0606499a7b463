// The day change at midnight of game time: operating periods, the 18-day ticket's
// coupons, expired route tickets and expired circuit tickets.
#pragma once

// Moves the ticket state on by one day; called after the clock reached the new day.
void ProcessDayChange();
