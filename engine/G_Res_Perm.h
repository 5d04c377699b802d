// Names for the game's fixed resources: the tag identifiers known to every module, the sizes
// of the permanent tables, and every index of the permanent lists that the program reads.
// Permanent data is always read through these names, never through bare indices.
#pragma once
#include "G_GameObject_ID.h"

#include <cstdint>

// Tag identifiers of the fixed resources.
constexpr G_GameObject_ID kG_Res_TagID_StringList_PakCheck = G_GameObject_MakeID("pali");
constexpr G_GameObject_ID kG_Res_TagID_Prefs = G_GameObject_MakeID("pref");
constexpr G_GameObject_ID kG_Res_TagID_Image_Background = G_GameObject_MakeID("back");
constexpr G_GameObject_ID kG_Res_TagID_Image_LevelSelect = G_GameObject_MakeID("lese");
constexpr G_GameObject_ID kG_Res_TagID_Image_Publisher = G_GameObject_MakeID("pucr");
constexpr G_GameObject_ID kG_Res_TagID_Image_ScoreBar = G_GameObject_MakeID("scor");
constexpr G_GameObject_ID kG_Res_TagID_Sound_Publisher = G_GameObject_MakeID("publ");
constexpr G_GameObject_ID kG_Res_TagID_StringList_Credits = G_GameObject_MakeID("cred");
constexpr G_GameObject_ID kG_Res_TagID_StringList_Interface = G_GameObject_MakeID("inte");
constexpr G_GameObject_ID kG_Res_TagID_StringList_PermGameStrings = G_GameObject_MakeID("pgsl");
constexpr G_GameObject_ID kG_Res_TagID_IDList_TextSprites = G_GameObject_MakeID("tesp");
constexpr G_GameObject_ID kG_Res_TagID_IDList_GameObjects = G_GameObject_MakeID("gaob");
constexpr G_GameObject_ID kG_Res_TagID_IDList_GameSprites = G_GameObject_MakeID("gasp");
constexpr G_GameObject_ID kG_Res_TagID_IDList_GameSounds = G_GameObject_MakeID("gaso");
constexpr G_GameObject_ID kG_Res_TagID_IDList_GameTextFormats = G_GameObject_MakeID("gate");
constexpr G_GameObject_ID kG_Res_TagID_Music_Interface = G_GameObject_MakeID("inmu");
constexpr G_GameObject_ID kG_Res_TagID_Music_PreLevel = G_GameObject_MakeID("ammu");
constexpr G_GameObject_ID kG_Res_TagID_RectList_Interface = G_GameObject_MakeID("inre");
constexpr G_GameObject_ID kG_Res_TagID_FloatList_Game = G_GameObject_MakeID("gafl");
constexpr G_GameObject_ID kG_Res_TagID_ColorList_Game = G_GameObject_MakeID("gaco");

// Sizes of the permanent tables.
constexpr int kG_Res_NumPermSpriteIDs = 8;
constexpr int kG_Res_NumPermSoundIDs = 24;
constexpr int kG_Res_NumPermRects = 22;
constexpr int kG_Res_NumPermFloats = 220;
constexpr int kG_Res_NumPermColors = 1;
constexpr int kG_Res_NumPermObjectIDs = 40;
constexpr int kG_Res_NumPermGameStrings = 37;
constexpr int kG_Res_PermGameStringSize = 128;

// Lines of the interface string list 'inte'.
constexpr unsigned kPerm_InterfaceString_WebButtonLabel = 0;
constexpr unsigned kPerm_InterfaceString_CreditsButtonLabel = 1;
constexpr unsigned kG_Res_PermInterfaceString_LoadingComplete = 5;
constexpr unsigned kG_Res_PermInterfaceString_LoadingSprite = 6;
constexpr unsigned kG_Res_PermInterfaceString_LoadingSpriteDone = 7;
constexpr unsigned kG_Res_PermInterfaceString_LoadingSound = 8;
constexpr unsigned kG_Res_PermInterfaceString_LoadingSoundDone = 9;
constexpr unsigned kG_Res_PermInterfaceString_LoadingUnit = 10;
constexpr unsigned kG_Res_PermInterfaceString_LoadingUnitDone = 11;
constexpr unsigned kG_Res_PermInterfaceString_LoadingWeapon = 12;
constexpr unsigned kG_Res_PermInterfaceString_LoadingWeaponDone = 13;
constexpr unsigned kG_Res_PermInterfaceString_LoadingPlayer = 14;
constexpr unsigned kG_Res_PermInterfaceString_LoadingPlayerDone = 15;
constexpr unsigned kG_Res_PermInterfaceString_ConsolePrompt = 16;
constexpr unsigned kPerm_InterfaceString_WebAddress = 19;
constexpr unsigned kPerm_InterfaceString_ResetScoresTitle = 24;
constexpr unsigned kPerm_InterfaceString_ResetScoresText = 25;
constexpr unsigned kPerm_InterfaceString_ResetScoresYes = 26;
constexpr unsigned kPerm_InterfaceString_ResetScoresNo = 27;

// Permanent sprite groups (list 'gasp').
constexpr int kPerm_Sprite_GridTile = 0;
constexpr int kPerm_Sprite_MenuButton = 3;
constexpr int kPerm_Sprite_MenuButtonHighlighted = 4;
constexpr int kPerm_Sprite_GameLogo = 5;
constexpr int kPerm_Sprite_LevelSelectArrow = 6;
constexpr int kPerm_Sprite_LevelSelectArrowHovered = 7;

// Permanent sounds (list 'gaso').
constexpr int kPerm_Sound_NameEntryKey = 0;
constexpr int kPerm_Sound_ConsoleOpen = 1;
constexpr int kPerm_Sound_Click = 2;
constexpr int kPerm_Sound_GameStart = 3;
constexpr int kPerm_Sound_Confirm = 4;
constexpr int kPerm_Sound_Failure = 5;
constexpr int kPerm_Sound_VolumeChange = 7;
constexpr int kPerm_Sound_Pause = 8;
constexpr int kPerm_Sound_NameEntry = 9;
constexpr int kPerm_Sound_Menu = 10;
constexpr int kPerm_Sound_Hover = 11;
constexpr int kPerm_Sound_LevelSelect = 12;
constexpr int kPerm_Sound_LevelMove = 13;
constexpr int kPerm_Sound_LevelLocked = 14;
constexpr int kPerm_Sound_NameFull = 15;
constexpr int kPerm_Sound_WeaponSwitch = 18;
constexpr int kPerm_Sound_TallyTick = 20;
constexpr int kPerm_Sound_TallyNoBonus = 21;
constexpr int kPerm_Sound_TallyPerfectLevel = 22;  // also a console cheat accepted
constexpr int kPerm_Sound_TallyPerfectReward = 23;

// Permanent rectangles (list 'inre'): eight score-bar elements per player (score, ship, lives,
// three weapon icons, shield bar, power bar), then the level-selection buttons.
constexpr int kPerm_Rect_ScoreBar_Player1 = 0;
constexpr int kPerm_Rect_ScoreBar_Player2 = 8;
constexpr int kPerm_Rect_ScoreBar_NumElements = 8;
constexpr int kPerm_Rect_LevelSelect_Previous = 18;
constexpr int kPerm_Rect_LevelSelect_Select = 19;
constexpr int kPerm_Rect_LevelSelect_Next = 20;

// Permanent object identifiers (list 'gaob').
constexpr int kPerm_Object_PlayerDef_Player1 = 0;
constexpr int kPerm_Object_PlayerDef_Player2 = 1;
constexpr int kG_Res_PermObjectID_UnitDef_Money_50 = 2;
constexpr int kG_Res_PermObjectID_UnitDef_Money_10 = 3;
constexpr int kG_Res_PermObjectID_UnitDef_Money_5 = 4;
constexpr int kG_Res_PermObjectID_UnitDef_Money_1 = 5;
constexpr int kG_Res_PermObjectID_UnitDef_MediaImpact_Water_Tiny = 6;
constexpr int kG_Res_PermObjectID_UnitDef_MediaImpact_Water_Small = 7;
constexpr int kG_Res_PermObjectID_UnitDef_MediaImpact_Water_Medium = 8;
constexpr int kG_Res_PermObjectID_UnitDef_MediaImpact_Water_Large = 9;
// The start notice of level n is at kG_Res_PermObjectID_UnitDef_Notice_Level_01 + n - 1.
constexpr int kG_Res_PermObjectID_UnitDef_Notice_Level_01 = 10;
constexpr int kG_Res_PermObjectID_UnitDef_Notice_LevelEnd = 22;
constexpr int kG_Res_PermObjectID_UnitDef_Notice_AllLevelsCompleted = 23;
constexpr int kG_Res_PermObjectID_UnitDef_Notice_GameOver = 24;
// Random bonus drop k (1 to 10) is at kG_Res_PermObjectID_UnitDef_RandomBonus_1 + k - 1.
constexpr int kG_Res_PermObjectID_UnitDef_RandomBonus_1 = 25;
constexpr int kG_Res_PermObjectID_UnitDef_RandomBonus_10 = 34;
constexpr int kG_Res_PermObjectID_UnitDef_Multiplier_X2 = 35;
constexpr int kG_Res_PermObjectID_UnitDef_Multiplier_X3 = 36;
constexpr int kG_Res_PermObjectID_UnitDef_Multiplier_X4 = 37;
constexpr int kG_Res_PermObjectID_UnitDef_Multiplier_X5 = 38;
constexpr int kG_Res_PermObjectID_UnitDef_Multiplier_X10 = 39;

// Permanent game strings (list 'pgsl'), each at most 127 characters.
enum G_Res_PermGameStringIndex : int {
    kPerm_GameString_Pause = 0,
    kPerm_GameString_LevelLocked = 4,
    kPerm_GameString_NameEntryCursor = 7,
    kPerm_GameString_FilmCaption = 9,
    kPerm_GameString_TallyPerfectReward = 10,
    kPerm_GameString_TallyAccuracy = 11,
    kPerm_GameString_TallyBonus = 12,
    kPerm_GameString_TallyNoBonus = 13,
    kPerm_GameString_MoneyCounted = 14,
    kPerm_GameString_MoneyValuePerUnit = 15,
    kPerm_GameString_MoneyTotal = 16,
    kPerm_GameString_DetailReduced = 17,
    kPerm_GameString_DetailRestored = 18,
    kPerm_GameString_VolumeOff = 21,
    kPerm_GameString_VolumePrefix = 22,
    kPerm_GameString_VolumeSuffix = 23,
};

// Permanent numbers (list 'gafl'). Most are used truncated toward zero.
enum : int {
    // Game loop.
    kPerm_Float_GameOverDelay = 13,        // frames from the game-over notice to the end
    kPerm_Float_LevelMusicDelay = 18,      // frames into a level before its music starts
    kPerm_Float_GridFrame = 84,
    kPerm_Float_GridFrameAlternate = 85,

    // Entity movement and destruction.
    kPerm_Float_FleeLineNorthY = 14,
    kPerm_Float_FleeLineSouthY = 15,
    kPerm_Float_FleeLineWestX = 16,
    kPerm_Float_FleeLineEastX = 17,
    kPerm_Float_HitInterval = 167,         // frames
    kPerm_Float_DropBand1Limit = 209,      // upper limits of the nine drop bands: 209 to 217
    kPerm_Float_DropBand9Limit = 217,
    kPerm_Float_RewardBandLimit = 218,
    kPerm_Float_LateDropBandsLevel = 219,  // level from which the last two drop bands apply

    // Text, console, messages, notices.
    kPerm_Float_TextShadowOffsetX = 19,
    kPerm_Float_TextShadowOffsetY = 20,
    kPerm_Float_TextShadowBlend = 21,
    kPerm_Float_ConsoleIdleTime = 22,
    kPerm_Float_ConsoleFadeStep = 23,
    kPerm_Float_MessageMaxCount = 24,
    kPerm_Float_MessageLifetime = 25,
    kPerm_Float_MessageFadeStep = 26,
    kPerm_Float_MessageLineStep = 27,
    kPerm_Float_NoticeLifetime = 71,
    kPerm_Float_NoticeFadeInStep = 72,
    kPerm_Float_NoticeFadeOutStep = 73,
    kPerm_Float_TextFadeStepTicks = 160,   // ticks per step of the front end's text fades

    // Frame interface.
    kPerm_Float_TargetFrameRate = 32,
    kPerm_Float_FrameLimitTicks = 33,
    kPerm_Float_SlowPeriodsForDetail = 34,

    // Start-up.
    kPerm_Float_MusicSpoolBufferSize = 37,
    kPerm_Float_SoundChannels = 38,
    kPerm_Float_LogoTicksWithoutSound = 66,

    // Level selection.
    kPerm_Float_PreviewX = 39,
    kPerm_Float_PreviewY = 40,
    kPerm_Float_PreviewStepX = 41,
    kPerm_Float_PreviewStepY = 42,
    kPerm_Float_CaptionDelay = 43,
    kPerm_Float_ZoomSelectStep = 44,
    kPerm_Float_ZoomSelectLimit = 45,
    kPerm_Float_ZoomLockedStep = 46,
    kPerm_Float_ZoomLockedLimit = 47,
    kPerm_Float_PreviousButtonX = 90,
    kPerm_Float_PreviousButtonY = 91,
    kPerm_Float_SelectButtonX = 92,
    kPerm_Float_SelectButtonY = 93,
    kPerm_Float_NextButtonX = 94,
    kPerm_Float_NextButtonY = 95,
    kPerm_Float_PreviousButtonFrame = 96,
    kPerm_Float_SelectButtonFrameUnlocked = 97,
    kPerm_Float_SelectButtonFrameLocked = 98,
    kPerm_Float_NextButtonFrame = 99,
    kPerm_Float_ButtonHoverScale = 100,

    // Game objects: shadow offsets.
    kPerm_Float_AirShadowOffsetX = 48,
    kPerm_Float_AirShadowOffsetY = 49,
    kPerm_Float_GroundShadowOffsetX = 50,
    kPerm_Float_GroundShadowOffsetY = 51,

    // Display.
    kPerm_Float_FrontBufferWidth = 52,
    kPerm_Float_FrontBufferHeight = 53,
    kPerm_Float_PlayAreaWidth = 54,
    kPerm_Float_PlayAreaHeight = 55,
    kPerm_Float_BufferDepth = 56,
    kPerm_Float_ScoreBarWidth = 57,
    kPerm_Float_ScoreBarHeight = 58,
    kPerm_Float_BorderWidth = 59,

    // Main menu and loading-screen lines.
    kPerm_Float_ButtonFlashTicks = 61,
    kPerm_Float_MenuButtonY = 62,          // button n sits at 62 + n x 63
    kPerm_Float_MenuButtonStepY = 63,
    kPerm_Float_ProgressLineStepY = 64,
    kPerm_Float_ProgressLineTicks = 65,    // least ticks between two new progress lines

    // Credits.
    kPerm_Float_CreditsFirstLineY = 74,
    kPerm_Float_CreditsLineStep = 75,

    // High scores and name entry.
    kPerm_Float_HighScoreRowStep = 76,
    kPerm_Float_HighScoreFirstRowY = 77,
    kPerm_Float_HighScoreShowTicks = 78,
    kPerm_Float_NameConfirmTicks = 79,
    kPerm_Float_HighScoreIconX = 80,
    kPerm_Float_HighScoreIconOffsetY = 81,
    kPerm_Float_CursorIdleTicks = 82,
    kPerm_Float_CursorBlinkTicks = 83,

    // Score bar.
    kPerm_Float_ScoreBarShipPlayer1X = 112,
    kPerm_Float_ScoreBarShipPlayer1Y = 113,
    kPerm_Float_ScoreBarShipPlayer2X = 114,
    kPerm_Float_ScoreBarShipPlayer2Y = 115,
    kPerm_Float_ShieldBarRiseStep = 120,
    kPerm_Float_ShieldBarFallStep = 121,
    kPerm_Float_PowerBarRiseStep = 126,
    kPerm_Float_PowerBarFallStep = 127,
    kPerm_Float_WeaponIconsPlayer1 = 128,  // x, y of slots 0 to 2: 128 to 133
    kPerm_Float_WeaponIconsPlayer2 = 134,  // x, y of slots 0 to 2: 134 to 139
    kPerm_Float_WeaponIconBlendOthers = 140,
    kPerm_Float_WeaponIconBlendCurrent = 141,
    kPerm_Float_WeaponIconScaleOthers = 142,
    kPerm_Float_MaxLivesShown = 143,

    // Particles.
    kPerm_Float_ParticleDrag = 144,
    kPerm_Float_ParticleShadeStep = 145,
    kPerm_Float_ParticleDarkFactor = 146,
    kPerm_Float_ParticleStep = 148,

    // Weapon handler.
    kPerm_Float_CrosshairFadeRate = 149,
    kPerm_Float_GroundVolleyBaseShots = 151,
    kPerm_Float_GroundVolleyMaxShots = 152,

    // Entity processing.
    kPerm_Float_PlayerContactDamage = 161,

    // Player record.
    kPerm_Float_SpawnOnHitInterval = 162,
    kPerm_Float_AppearVisibility = 163,
    kPerm_Float_AppearVisibilityTarget = 164,
    kPerm_Float_AppearVisibilityRate = 165,
    kPerm_Float_ExtraLifeGrowth = 182,

    // Player control and the level-end money counter.
    kPerm_Float_BankingFrameDelay = 166,
    kPerm_Float_MoneyValueGrowsWithLevel = 170,
    kPerm_Float_MoneyValuePerUnit = 171,
    kPerm_Float_MoneyCounterStartDelay = 172,
    kPerm_Float_MoneyCounterStepDelay = 173,
    kPerm_Float_MoneyCounterEndDelay = 174,
    kPerm_Float_MoneyCounterFinishDelay = 175,
    kPerm_Float_MoneyCounterTickInterval = 176,
    kPerm_Float_MoneyCounterFadeSteps = 177,
    kPerm_Float_MoneyCounterUnitX = 179,
    kPerm_Float_MoneyCounterUnitY = 180,
    kPerm_Float_MoneyCounterSecondLineOffset = 181,
    kPerm_Float_PlayerTopLimit = 183,
    kPerm_Float_DefenceBonusPerLevel = 184,
    kPerm_Float_CrosshairOffsetStepDown = 185,
    kPerm_Float_CrosshairOffsetStepBack = 186,
    kPerm_Float_CrosshairOffsetMax = 187,

    // Level-end tally.
    kPerm_Float_TallyBandWidth = 188,
    kPerm_Float_TallyBandValuePerfect = 189,
    kPerm_Float_TallyBandValue1 = 190,     // the five bands below 100 %: 190 to 194
    kPerm_Float_TallyBandValue5 = 194,
    kPerm_Float_TallyTextDelay = 195,
    kPerm_Float_TallyTextDelayAllLevels = 196,
    kPerm_Float_TallyStepDelay = 197,
    kPerm_Float_TallyTickInterval = 198,
    kPerm_Float_TallySmallestTick = 199,
    kPerm_Float_TallyTickFraction = 200,
    kPerm_Float_TallyPauseAfterCount = 201,
    kPerm_Float_TallyFadeOutTime = 202,
    kPerm_Float_TallyFadeInSpeed = 203,
    kPerm_Float_TallyFadeOutSpeed = 204,
    kPerm_Float_PerfectRewardPoints = 205,
    kPerm_Float_PerfectTextShownFrames = 206,
    kPerm_Float_PerfectTextHiddenFrames = 207,
    kPerm_Float_PerfectRewardFlashes = 208,
};
