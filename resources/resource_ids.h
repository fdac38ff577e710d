// The names of the program's resource ids: menus and their items (the commands), toolbar
// buttons, dialogs and their controls, strings, help panels, images. The resource tables and the
// code that loads or answers them use these names, never the numbers.
#pragma once

#include "platform/core/types.h"

namespace kelvo {

// Menus, their submenus and items. A command's id is its menu item's.
namespace menu_id {
inline constexpr USHORT kMainMenu = 4000;
inline constexpr USHORT kContainerPopup = 1310;  // over the container's background
inline constexpr USHORT kRecordPopup = 1410;     // over a record
inline constexpr USHORT kCommentMenu = 4002;     // the comment editor's menu bar

inline constexpr USHORT kFile = 1110;
inline constexpr USHORT kNew = 1111;
inline constexpr USHORT kOpen = 1112;
inline constexpr USHORT kClose = 1113;
inline constexpr USHORT kDeleteArchive = 1114;
inline constexpr USHORT kSettings = 1115;
inline constexpr USHORT kOptions = 1116;
inline constexpr USHORT kEdit = 1120;
inline constexpr USHORT kAdd = 1121;
inline constexpr USHORT kExtract = 1122;
inline constexpr USHORT kDeleteMembers = 1123;
inline constexpr USHORT kView = 1124;
inline constexpr USHORT kEditComment = 1125;
inline constexpr USHORT kMark = 1130;
inline constexpr USHORT kMarkAll = 1131;
inline constexpr USHORT kMarkChoice = 1132;
inline constexpr USHORT kUnmarkAll = 1133;
inline constexpr USHORT kUnmarkChoice = 1134;
inline constexpr USHORT kHelp = 1140;
inline constexpr USHORT kUsingHelp = 1144;
inline constexpr USHORT kProductInfo = 1145;
inline constexpr USHORT kPopupEditComment = 1311;  // Edit Comment of the background pop-up
inline constexpr USHORT kViews = 1320;
inline constexpr USHORT kDetailsView = 1321;
inline constexpr USHORT kIconView = 1322;
inline constexpr USHORT kNameView = 1323;
inline constexpr USHORT kTextView = 1324;
inline constexpr USHORT kSort = 1330;
inline constexpr USHORT kSortNone = 1331;
inline constexpr USHORT kSortByName = 1332;
inline constexpr USHORT kSortByLength = 1333;
inline constexpr USHORT kSortByDateTime = 1334;

// The comment editor's menu.
inline constexpr USHORT kComment = 1210;
inline constexpr USHORT kCommentSave = 1211;
inline constexpr USHORT kCommentEdit = 1220;
inline constexpr USHORT kCommentCut = 1221;
inline constexpr USHORT kCommentCopy = 1222;
inline constexpr USHORT kCommentPaste = 1223;
}  // namespace menu_id

// The toolbar's push buttons; each shows the bitmap of its own id and sends its id as a command.
namespace button_id {
inline constexpr USHORT kNew = 100;
inline constexpr USHORT kOpen = 101;
inline constexpr USHORT kClose = 102;
inline constexpr USHORT kAdd = 103;
inline constexpr USHORT kExtract = 104;
inline constexpr USHORT kDeleteMembers = 105;
inline constexpr USHORT kView = 106;
inline constexpr USHORT kEditComment = 107;
inline constexpr USHORT kMarkAll = 108;
inline constexpr USHORT kMarkChoice = 109;
inline constexpr USHORT kUnmarkAll = 110;
inline constexpr USHORT kUnmarkChoice = 111;
inline constexpr USHORT kHelp = 112;
inline constexpr USHORT kFirst = kNew;
inline constexpr int kCount = kHelp - kNew + 1;
}  // namespace button_id

// The main window's accelerator table and help table.
inline constexpr USHORT kMainAccelerators = 4000;
inline constexpr USHORT kMainHelpTable = 4000;
inline constexpr USHORT kMainHelpSubtable = 4000;
// The main frame's resources (menu, accelerators, icon) share one id.
inline constexpr USHORT kMainFrameResources = 4000;

// The member viewer's and the comment editor's windows.
namespace viewer_id {
inline constexpr USHORT kFrame = 4001;
inline constexpr USHORT kText = 1;     // the text area
inline constexpr USHORT kMembers = 1;  // the member list
inline constexpr USHORT kClipboard = 2991;
inline constexpr USHORT kHelp = 2000;
inline constexpr USHORT kCommentText = 1;  // the comment editor's text area
}  // namespace viewer_id

// Dialog templates and the ids of their controls.
namespace dialog_id {
inline constexpr USHORT kExtract = 2100;
inline constexpr USHORT kAdd = 2200;
// The Add dialog's controls (some ids are the Extract dialog's, for the same meaning).
inline constexpr USHORT kAddFiles = 2105;  // the "Files:" field
inline constexpr USHORT kAddSelectFiles = 2201;
inline constexpr USHORT kAddAll = 2103;
inline constexpr USHORT kAddChanged = 2107;
inline constexpr USHORT kAddChangedOrNew = 2108;
inline constexpr USHORT kAddMove = 2202;
inline constexpr USHORT kAddPkzipCompatible = 2203;
inline constexpr USHORT kAddRecurse = 2204;
inline constexpr USHORT kAddJunkPaths = 2109;
inline constexpr USHORT kAddLevel = 2205;  // the compression slider
inline constexpr USHORT kAddEolNone = 2206;
inline constexpr USHORT kAddEolCrLfToLf = 2207;
inline constexpr USHORT kAddEolLfToCrLf = 2208;
inline constexpr USHORT kAddHelp = 2000;
inline constexpr USHORT kProgress = 2300;
inline constexpr USHORT kProgressArchive = 2301;  // the archive worked on
inline constexpr USHORT kProgressAction = 2302;   // the run's last output line
inline constexpr USHORT kProgressArchiveLabel = 2303;
inline constexpr USHORT kProgressActionLabel = 2304;  // hidden while the dialog is minimised
inline constexpr USHORT kProgressCancel = 2305;
inline constexpr USHORT kNameEntry = 2400;  // New archive and Mark/Unmark choice
inline constexpr USHORT kNameEntryField = 2400;
inline constexpr USHORT kNameEntryLabel = 2402;
inline constexpr USHORT kNameEntryCaseSensitive = 2403;
inline constexpr USHORT kSettings = 2500;
inline constexpr USHORT kSetupPage = 2600;
inline constexpr USHORT kAddPage = 2700;
inline constexpr USHORT kExtractPage = 2710;
inline constexpr USHORT kDragDropPage = 2720;
inline constexpr USHORT kContainerPage = 2730;
inline constexpr USHORT kProductInfo = 2990;
inline constexpr USHORT kProductInfoIcon = 4000;  // the blinking icon's static
}  // namespace dialog_id

// The Extract dialog's controls.
namespace extract_id {
inline constexpr USHORT kTarget = 2101;
inline constexpr USHORT kCreateDirectory = 2102;
inline constexpr USHORT kAll = 2103;
inline constexpr USHORT kMarked = 2104;
inline constexpr USHORT kFiles = 2105;
inline constexpr USHORT kFilesField = 2106;
inline constexpr USHORT kChanged = 2107;
inline constexpr USHORT kChangedOrNew = 2108;
inline constexpr USHORT kJunkPaths = 2109;
inline constexpr USHORT kAlways = 2110;
inline constexpr USHORT kNever = 2111;
}  // namespace extract_id

// The string table, 3001 to 3065.
namespace text_id {
inline constexpr USHORT kProgramName = 3001;
inline constexpr USHORT kAllFiles = 3002;
inline constexpr USHORT kHelpLibrary = 3003;
inline constexpr USHORT kOpenTitle = 3004;
inline constexpr USHORT kHelpWindowTitle = 3005;
inline constexpr USHORT kErrorTitle = 3006;
inline constexpr USHORT kAttentionTitle = 3007;
inline constexpr USHORT kDeleteMarkedQuestion = 3008;
inline constexpr USHORT kDeleteArchiveQuestion = 3009;
inline constexpr USHORT kZipPattern = 3010;
inline constexpr USHORT kFileDialogText = 3011;
inline constexpr USHORT kNewArchiveTitle = 3012;
inline constexpr USHORT kMarkChoiceTitle = 3013;
inline constexpr USHORT kUnmarkChoiceTitle = 3014;  // kMarkChoiceTitle + the unmark mode
inline constexpr USHORT kNameLabel = 3015;
inline constexpr USHORT kSearchLabel = 3016;
inline constexpr USHORT kSelect = 3017;
inline constexpr USHORT kSelectFiles = 3018;
inline constexpr USHORT kOverwriteQuestion = 3019;
inline constexpr USHORT kZipExtension = 3020;
inline constexpr USHORT kPathInaccessible = 3021;
inline constexpr USHORT kActionFailed = 3022;
inline constexpr USHORT kNoMemory = 3023;
inline constexpr USHORT kDiskTrouble = 3024;
inline constexpr USHORT kBytesIn = 3025;
inline constexpr USHORT kFilesEnd = 3026;
inline constexpr USHORT kMarkedFiles = 3027;
inline constexpr USHORT kBytesArchiveSize = 3028;
inline constexpr USHORT kViewTitle = 3029;
inline constexpr USHORT kCommentTitle = 3030;
inline constexpr USHORT kAddTab = 3031;
inline constexpr USHORT kExtractTab = 3032;
inline constexpr USHORT kDragDropTab = 3033;
inline constexpr USHORT kSetupTab = 3034;
inline constexpr USHORT kHelpButton = 3035;
inline constexpr USHORT kAddProgressTitle = 3036;
inline constexpr USHORT kExtractProgressTitle = 3037;
inline constexpr USHORT kDeleteProgressTitle = 3038;
inline constexpr USHORT kContainerTab = 3039;
inline constexpr USHORT kIconColumn = 3040;
inline constexpr USHORT kNameColumn = 3041;
inline constexpr USHORT kLengthColumn = 3042;
inline constexpr USHORT kDateColumn = 3043;
inline constexpr USHORT kTimeColumn = 3044;
inline constexpr USHORT kCommentChangedQuestion = 3045;
inline constexpr USHORT kRatioColumn = 3046;
inline constexpr USHORT kSizeColumn = 3047;
inline constexpr USHORT kFilesInserted = 3048;
// The progress dialog's Cancel button, and the error box of a run that failed.
inline constexpr USHORT kCancelButton = 3049;
inline constexpr USHORT kCannotStart = 3050;
inline constexpr USHORT kExitStatus = 3051;
inline constexpr USHORT kEndedBySignal = 3052;
inline constexpr USHORT kLastOutput = 3053;
inline constexpr USHORT kMoreLinesBefore = 3054;
inline constexpr USHORT kMoreLinesAfter = 3055;
// An add refused because a chosen name holds a line break.
inline constexpr USHORT kNameWithLineBreak = 3056;
// Why a comment cannot be saved as it is, and the header above the archiver's own message.
inline constexpr USHORT kCommentDotLine = 3057;
inline constexpr USHORT kCommentDotLineEnd = 3058;
inline constexpr USHORT kCommentTooLong = 3059;
inline constexpr USHORT kCommentTooLongEnd = 3060;
inline constexpr USHORT kCommentNotSaved = 3061;
// The extraction's own messages: a target it cannot use, members it leaves out.
inline constexpr USHORT kTargetUnwritable = 3062;
inline constexpr USHORT kThroughLinkRefused = 3063;
// Drag and drop: a dropped address that is no file, and a drag out too large to hand over files.
inline constexpr USHORT kDropNotAFile = 3064;
inline constexpr USHORT kDragNamesFolderOnly = 3065;
inline constexpr USHORT kFirst = kProgramName;
inline constexpr USHORT kLast = kDragNamesFolderOnly;
}  // namespace text_id

// Panels of the help library.
namespace panel_id {
inline constexpr USHORT kUsingHelp = 0;  // the help manager's own panel on using help
inline constexpr USHORT kMainWindow = 5001;
inline constexpr USHORT kDropping = 5012;
inline constexpr USHORT kFileMenu = 5100;
inline constexpr USHORT kNew = 5101;
inline constexpr USHORT kOpen = 5102;
inline constexpr USHORT kClose = 5103;
inline constexpr USHORT kDeleteArchive = 5104;
inline constexpr USHORT kSettings = 5105;
inline constexpr USHORT kEditMenu = 5200;
inline constexpr USHORT kAdd = 5201;
inline constexpr USHORT kExtract = 5202;
inline constexpr USHORT kDeleteMembers = 5203;
inline constexpr USHORT kView = 5204;
inline constexpr USHORT kComment = 5205;
inline constexpr USHORT kOptionsMenu = 5300;
inline constexpr USHORT kUnmarkChoiceOfMenu = 5304;  // the menu item's panel
inline constexpr USHORT kMarkMenu = 5310;
inline constexpr USHORT kMarkAll = 5311;
inline constexpr USHORT kMarkChoice = 5312;
inline constexpr USHORT kUnmarkAll = 5313;
inline constexpr USHORT kUnmarkChoice = 5314;  // the dialog's: kMarkChoice + 2 * the unmark mode
inline constexpr USHORT kViews = 5320;
inline constexpr USHORT kSorting = 5330;
inline constexpr USHORT kHelpMenu = 5400;
inline constexpr USHORT kHelpIndex = 5401;
inline constexpr USHORT kGeneralHelp = 5402;
inline constexpr USHORT kKeysHelpItem = 5403;
inline constexpr USHORT kUsingHelpItem = 5404;
inline constexpr USHORT kProductInfo = 5405;
inline constexpr USHORT kToolbar = 5500;
inline constexpr USHORT kKeys = 5600;
}  // namespace panel_id

// Pointers (icons); the toolbar's bitmaps carry the ids of their buttons.
namespace image_id {
inline constexpr USHORT kProgramIcon = 4000;
inline constexpr USHORT kProgramIconGrey = 4011;
inline constexpr USHORT kDocumentIcon = 4012;
inline constexpr USHORT kFolderIcon = 4013;
inline constexpr USHORT kInfoBookIcon = 4014;
inline constexpr USHORT kScriptIcon = 4015;
inline constexpr USHORT kExecutableIcon = 4016;
inline constexpr USHORT kPictureIcon = 4017;
inline constexpr USHORT kIconFileIcon = 4018;
inline constexpr USHORT kWebPageIcon = 4019;
inline constexpr USHORT kTextIcon = 4020;
}  // namespace image_id

}  // namespace kelvo
