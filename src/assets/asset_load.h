// Loading of fonts, pictures and sounds into the fixed handle tables that every
// screen indexes directly, the scene view beside the ride (photo or movie with its
// overlay) and the release of the master tables at exit.
//
// Paths are relative to the working folder; the kit reads each through the file
// operations in force, so the first folder of a path is served from the asset
// archive of that name when there is one and from the loose folder otherwise.
// A handle is a kit handle: 0 not loaded yet, -1 loading failed (drawing or playing
// it does nothing). A file that fails to load is logged once and the program goes
// on. Main thread only.
#pragma once

#include <cstdint>

constexpr int kFontCount = 11;
constexpr int kPictureSlots = 76;
constexpr int kSmallIconCount = 10;
constexpr int kItemIconCount = 256;
constexpr int kPartsCutoutCount = 16;
// The small bubbles of the parts picture (PartsCutouts 6 to 8).
constexpr int kSmallBubbleWidth = 144;
constexpr int kSmallBubbleHeight = 88;

// Sizes of the pictures the journey screen draws at fixed places over the region map,
// as the start-up cuts them from their sheets (the screen's map layout keeps the map
// clear of them).
struct PictureSize {
    int width, height;
};
constexpr PictureSize kLinesDoneBadgeSize = {189, 28};         // slots 34, 35 and 38
constexpr PictureSize kAllMunicipalitiesBadgeSize = {200, 28};  // slot 74
constexpr PictureSize kTownsModeBadgeSize = {60, 28};           // slots 36, 37, 69, 73 under the municipality goal
constexpr PictureSize kLinesModeBadgeSize = {54, 28};           // slots 36, 37 under the line goal
constexpr PictureSize kEasyModeBadgeSize = {130, 28};           // slot 68
constexpr PictureSize kNationalOnlyBadgeSize = {110, 28};       // slot 69 under the line goal
constexpr PictureSize kStatisticsBackgroundSize = {269, 294};   // slot 65
constexpr PictureSize kWeatherIconSize = {96, 48};
constexpr PictureSize kVolumePanelSize = {100, 200};            // slot 44
constexpr PictureSize kMenuPanelSize = {100, 124};              // slot 43
constexpr int kWeatherIconCount = 5;
constexpr int kDigitGlyphCount = 12;
constexpr int kGaugePartCount = 16;
constexpr int kScenePictureCount = 100;
constexpr int kOverlayPictureCount = 27;
constexpr int kEffectSoundCount = 16;
constexpr int kMusicHandleCount = 48;

// Fonts in the order JNRF16, JNRF20, JNRF24, JNRF28, JNRF32, JNRF36, JNRF44, JNRF78,
// Tahm72, JNRF14, RTTN20.
enum FontIndex { JNRF16 = 0, JNRF20, JNRF24, JNRF28, JNRF32, JNRF36, JNRF44, JNRF78, Tahm72, JNRF14, RTTN20 };
extern std::int32_t FontHandles[kFontCount];

extern std::int32_t PictureTable[kPictureSlots];
extern std::int32_t SmallIcons[kSmallIconCount];
extern std::int32_t ItemIcons[kItemIconCount];
extern std::int32_t PartsCutouts[kPartsCutoutCount];
extern std::int32_t WeatherIcons[kWeatherIconCount];
extern std::int32_t DigitGlyphs[kDigitGlyphCount];
extern std::int32_t GaugeParts[kGaugePartCount];
extern std::int32_t ScenePictureTable[kScenePictureCount];
extern std::int32_t OverlayPictures[kOverlayPictureCount];
extern std::int32_t EffectSounds[kEffectSoundCount];
// Entries 0..35: the music folder's sound files by file number - 1; 36..46 the
// scene view (below).
extern std::int32_t musicHandles[kMusicHandleCount];

// The scene view's entries of musicHandles.
enum SceneViewEntry {
    blankPicture = 36,          // "Tk951MunG\\White.png", never deleted by the scene view
    savedOverlayKind = 37,      // overlay kind kept for the next movie
    incomingOverlayKind = 38,   // overlay kind of the incoming picture
    shownOverlayKind = 39,      // overlay kind of the shown picture
    savedOverlay = 40,          // overlay picture kept for the next movie
    incomingOverlay = 41,       // overlay picture of the incoming picture
    shownOverlay = 42,          // overlay picture shown
    preparedMovie = 43,         // the movie of the coming leg, opened but not shown
    incomingView = 44,          // the photo or movie the journey screen fades in
    shownView = 45,             // the photo or movie shown
    blendPicture = 46,          // "Tk951MunF\\BlendGraphT.bmp", the blend mask of every cross-fade
};

// Scene view state: 0 idle, 11 new leg, 12 next movie, 13 blank until arrival.
enum SceneViewState : std::int16_t { SceneIdle = 0, SceneNewLeg = 11, SceneNextMovie = 12, SceneHoldBlank = 13 };
extern std::int16_t sceneViewState;
extern std::int16_t sceneViewFrames;
extern std::int32_t photoX;
extern std::int32_t photoY;
extern std::int32_t overlayNumber;   // the last overlay index chosen

// Loads the eleven font data files into FontHandles (before the title menu).
void LoadFonts();
// Loads every picture, cut-out and sound of the journey (after the title menu; the
// goal picks some cut-outs). It first names its picture files to the kit for decoding
// ahead on worker threads (PrefetchImages); what it did not take goes at its end.
void LoadImagesAndSounds();
// Visits the picture files LoadImagesAndSounds loads, in its order (whatever the goal):
// both walk the one list of the journey's picture files.
void ForEachImageFile(void (*visit)(const char* path));
// Has the kit decode those pictures ahead on worker threads (KitPrefetchPicture).
void PrefetchImages();

// The photo or movie beside the ride. mode 0 boarding, 1 departure from a stop, 2 a
// passing station ahead; the other arguments take no part.
void ShowPhotoOrMovie(int segment, int origin, int trainNumber, int stop, int mode);
void SwitchToNextMovie();
void HoldPictureUntilArrival();
void CloseMovies();

// A music-folder sound by file number (1..36), loaded on first use with three
// playback buffers; -1 when it fails (not tried again) or the number is outside.
int MusicSound(int fileNumber);

// Frees the master tables and the initial-state copy (shutdown).
void FreeTablesAtExit();
