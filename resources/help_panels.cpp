// The program's help library "KELVO.HLP": one panel for each id that the help table names or that
// the program asks for, each a title and a few paragraphs for the user.
#include <algorithm>
#include <array>

#include "resources/program_resources.h"

namespace kelvo {

namespace {

// Ids group by menu: 0 and 5001 general, 5012 dropping, 51xx File, 52xx Edit, 53xx Options with
// its Mark, View and Sort menus, 54xx Help, 5500 toolbar, 5600 keys. A blank line in a text
// separates paragraphs; the Keys panel uses single line breaks to put one key on each line. Titles
// may repeat (two panels are called "Unmark choice", two "Using help"); only ids must differ. The
// texts name controls of the dialog templates by their labels, e.g. panel 5202 the extract
// dialog's To, Overwrite and Don't use pathnames, and panel 5312 the name dialog's Case sensitive
// search, so a renamed control means changing its panel too. Panel 5600 lists the same F2 to F8
// commands as accelerator table 4000. The help index 5401 links topics as [[id|label]]; each id it
// names is a panel in this array, 5600 for Keys rather than 5403.
constexpr std::array kPanels = {
    HelpPanelResource{0, "Using help",
                      "The help window shows one help panel at a time. Its title says what the "
                      "panel is about; the text below it explains a window, a menu or a command."
                      "\n\n"
                      "To get help on a menu command, highlight the command in the menu with the "
                      "arrow keys or the mouse and press F1. In a dialog, press F1 or the Help "
                      "button. General help in the Help menu explains the main window, Keys help "
                      "lists the function keys, and Help index lists all the topics."
                      "\n\n"
                      "A new request for help replaces the panel in the help window. Close the "
                      "help window when you no longer need it; it does not stop you from working "
                      "in Kelvo while it is open."},
    HelpPanelResource{5001, "Kelvo",
                      "Kelvo shows the members of one ZIP archive in its main window: the files "
                      "and folders stored in the archive, with their sizes, compression, dates and "
                      "times. The title bar names the archive that is open."
                      "\n\n"
                      "Open an archive with Open in the File menu (F3), or create a new one with "
                      "New (F4). Mark members with the mouse or with the commands of the Mark "
                      "menu, then extract (F6), view (F8) or delete (F7) them. Add (F5) puts files "
                      "from your disk into the archive. The toolbar below the menu bar gives each "
                      "of these commands a button."
                      "\n\n"
                      "The status line at the bottom shows the size of the archive, the number "
                      "and total size of its members and, while members are marked, the number "
                      "and size of the marked ones."
                      "\n\n"
                      "You can also drop files on the list: a ZIP archive dropped on it is opened; "
                      "files dropped while Ctrl is held are added to the open archive."},
    HelpPanelResource{5012, "Dropping files on Kelvo",
                      "Drop a single file whose name ends in .zip on the list of members to open "
                      "that archive."
                      "\n\n"
                      "Hold Ctrl while you drop files or folders to add them to the archive that "
                      "is open: the Add dialog opens with their names, or they are added at once "
                      "when the settings say so. When no archive is open, Kelvo first asks for "
                      "the name of a new archive."
                      "\n\n"
                      "To extract members by dragging, mark them, hold Ctrl and drag them onto a "
                      "folder: the Extract dialog opens with that folder as the target."},
    HelpPanelResource{5100, "File menu",
                      "The File menu works on whole archives: New creates an archive, Open opens "
                      "an existing one, Close closes the archive that is open, and Delete removes "
                      "the archive file from the disk. Settings changes the default folders and "
                      "the way Kelvo works."},
    HelpPanelResource{5101, "New archive",
                      "Type the name of the new archive and press OK. Kelvo adds .zip to the "
                      "name unless it already ends in .zip; a name without a folder is created in "
                      "the current folder. If the folder does not exist, Kelvo says so and you "
                      "can correct the name."
                      "\n\n"
                      "The archive file is written when you first add files to it; until then "
                      "nothing is created on the disk. If a file of that name exists already, "
                      "Kelvo asks whether to overwrite it; answer Yes only if you want to delete "
                      "the old file."},
    HelpPanelResource{5102, "Open archive",
                      "Choose the ZIP archive to open and press Open. The dialog lists the files "
                      "ending in .zip; it starts in the folder of the archive you opened last, "
                      "or in the default load folder of the settings."
                      "\n\n"
                      "Kelvo lists the members of the archive you choose. Cancel keeps the "
                      "archive that is open."},
    HelpPanelResource{5103, "Close archive",
                      "Close (F2) closes the archive that is open: the list of members is emptied "
                      "and the title bar shows Kelvo alone. The archive file itself stays as it "
                      "is."},
    HelpPanelResource{5104, "Delete archive",
                      "Delete removes the archive file that is open from the disk, after you "
                      "confirm it. All its members are lost with it. To remove only some members "
                      "from the archive, mark them and use Delete in the Edit menu instead."},
    HelpPanelResource{5105, "Settings",
                      "The settings notebook keeps the options Kelvo remembers from one run to "
                      "the next. Its pages hold the default folders (where Open and Add start) "
                      "and which window positions to save, the options Add and Extract start "
                      "with, whether dropping files shows the Add or Extract dialog first, and "
                      "the standard view, icons and sort order of the list of members."
                      "\n\n"
                      "Save stores the settings and applies them; Cancel leaves everything as it "
                      "was."},
    HelpPanelResource{5200, "Edit menu",
                      "The Edit menu works on the members of the open archive: Add puts files "
                      "into it, Extract copies members to your disk, Delete removes the marked "
                      "members, View shows the text of the marked members, and Edit Comment "
                      "changes the archive's comment. Extract, Delete and View are available when "
                      "the archive has members; Delete and View need marked members."},
    HelpPanelResource{5201, "Add files",
                      "Type the names of the files to add under Files, separated by blanks, or "
                      "press Select Files to choose them; you can select several files at once "
                      "and choose again from other folders. Wildcards such as *.txt are allowed. "
                      "Names with blanks are put in double quotes."
                      "\n\n"
                      "Action decides which files are added: all of them, only those changed "
                      "since they were last added, or those changed and those not yet in the "
                      "archive. Delete original after adding moves the files into the archive. "
                      "Add directories goes into folders, and Don't add pathnames stores the "
                      "names without their folders. EOL-Conversion changes line ends of text "
                      "files, and Compression sets how hard the files are packed."
                      "\n\n"
                      "Press Add to start; a progress window shows the work."},
    HelpPanelResource{5202, "Extract files",
                      "Type the folder to extract to under To; Create directory with name of "
                      "archive puts the members into a new folder named after the archive."
                      "\n\n"
                      "Under Files choose whether all members, the marked members, or the members "
                      "you type are extracted; typed names may contain wildcards such as *.txt. "
                      "Changed extracts only members newer than the files on the disk, Changed or "
                      "new also those not on the disk yet. Overwrite decides whether existing "
                      "files are replaced always or never. Don't use pathnames puts every member "
                      "directly into the target folder."
                      "\n\n"
                      "Press Extract to start; a progress window shows the work."},
    HelpPanelResource{5203, "Delete members",
                      "Delete (F7) removes the marked members from the archive after you confirm "
                      "it. The files on your disk are not touched. The list of members is read "
                      "again when the archive has been changed."},
    HelpPanelResource{5204, "View members",
                      "View (F8) opens a window that lists the members you marked and shows the "
                      "text of one of them at a time: choose a member in the list to see its "
                      "text. The text can be copied to the clipboard. Up to two view windows can "
                      "be open at the same time."},
    HelpPanelResource{5205, "Archive comment",
                      "Edit Comment opens a window with the comment stored in the archive. Change "
                      "the text and choose Save in the Comment menu to write it back into the "
                      "archive. Cut, Copy and Paste in the Edit menu work with the clipboard. If "
                      "you close the window with changes that are not saved, Kelvo asks whether "
                      "to save them."},
    HelpPanelResource{5300, "Options menu",
                      "The Options menu holds the Mark menu, which marks and unmarks members, the "
                      "View menu, which chooses how the members are shown, and the Sort menu, "
                      "which chooses their order."},
    HelpPanelResource{5304, "Unmark choice",
                      "Unmark choice removes the mark from every member whose name contains the "
                      "text you type. Members whose names do not contain it keep their marks."},
    HelpPanelResource{5310, "Mark menu",
                      "Marked members are the ones Extract, Delete and View work on. Mark all "
                      "and Unmark all mark or unmark every member; Mark choice and Unmark choice "
                      "mark or unmark the members whose names contain a text you type. You can "
                      "also mark members with the mouse: click one, and hold Ctrl or Shift to "
                      "mark several."},
    HelpPanelResource{5311, "Mark all",
                      "Mark all marks every member of the archive, for example to extract all "
                      "of them or to view them."},
    HelpPanelResource{5312, "Mark choice",
                      "Type a part of the names you want to mark and press OK: every member "
                      "whose name contains that text is marked. The text is matched as it is: "
                      "* and ? are not wildcards here. Check Case sensitive search to tell "
                      "capital and small letters apart."
                      "\n\n"
                      "Members that are marked already stay marked, so you can mark several "
                      "groups one after another."},
    HelpPanelResource{5313, "Unmark all",
                      "Unmark all removes the marks from every member of the archive."},
    HelpPanelResource{5314, "Unmark choice",
                      "Type a part of the names you want to unmark and press OK: the mark is "
                      "removed from every member whose name contains that text. The text is "
                      "matched as it is: * and ? are not wildcards here. Check Case sensitive "
                      "search to tell capital and small letters apart. Other members keep their "
                      "marks."},
    HelpPanelResource{5320, "Views",
                      "The View menu chooses how the members are shown. Details View shows a "
                      "table with the name, date, time, size, compressed size and compression of "
                      "each member. Icon View shows an icon for each member with its name below "
                      "it, Name View the icons with the names beside them, and Text View the "
                      "names alone."
                      "\n\n"
                      "The view that Kelvo starts with is set in the settings."},
    HelpPanelResource{5330, "Sorting",
                      "The Sort menu puts the members in order: None shows them in the order of "
                      "the archive, Name sorts them by name, Length by size and Date/Time by the "
                      "time they were last changed."
                      "\n\n"
                      "The order Kelvo starts with is set in the settings."},
    HelpPanelResource{5400, "Help menu",
                      "The Help menu leads to the help: Help index lists all the topics, General "
                      "help explains the main window, Keys help lists the function keys, Using "
                      "help explains the help window, and Product information shows the version "
                      "of Kelvo."},
    HelpPanelResource{5401, "Help index",
                      "These are the topics of Kelvo's help."
                      "\n\n"
                      "Archives: [[5101|New archive]], [[5102|Open archive]], [[5103|Close "
                      "archive]], [[5104|Delete archive]]."
                      "\n\n"
                      "Members: [[5201|Add files]], [[5202|Extract files]], [[5203|Delete "
                      "members]], [[5204|View members]], [[5205|Archive comment]], "
                      "[[5012|Dropping files on Kelvo]]."
                      "\n\n"
                      "Marking: [[5311|Mark all]], [[5312|Mark choice]], [[5313|Unmark all]], "
                      "[[5314|Unmark choice]]."
                      "\n\n"
                      "The list: [[5320|Views]], [[5330|Sorting]], [[5500|Toolbar]], "
                      "[[5105|Settings]]."
                      "\n\n"
                      "Help: [[5402|General help]], [[5600|Keys]], [[5404|Using help]], "
                      "[[5405|Product information]]."
                      "\n\n"
                      "Choose a topic to read it. In the menus, F1 on a highlighted command shows "
                      "its topic too."},
    HelpPanelResource{5402, "General help",
                      "General help explains the main window of Kelvo: the list of members, the "
                      "toolbar and the status line, and how the commands work together."},
    HelpPanelResource{5403, "Keys help",
                      "Keys help lists the keys that run Kelvo's commands without the menus."},
    HelpPanelResource{5404, "Using help",
                      "Using help explains how to get help in Kelvo and how the help window "
                      "works."},
    HelpPanelResource{5405, "Product information",
                      "Product information shows the name and version of Kelvo and where to "
                      "reach its maker. Press OK to close it."},
    HelpPanelResource{5500, "Toolbar",
                      "The toolbar below the menu bar gives each common command a button. From "
                      "the left: New, Open and Close work on archives; Add, Extract, Delete, View "
                      "and Comment work on the members of the open archive; Mark all, Mark "
                      "choice, Unmark all and Unmark choice mark members; Help shows this panel."
                      "\n\n"
                      "A button is disabled while its command cannot be used, for example "
                      "Extract while no archive is open, or Delete while no member is marked."},
    HelpPanelResource{5600, "Keys",
                      "These keys run commands in the main window:\n"
                      "F2  Close the archive\n"
                      "F3  Open an archive\n"
                      "F4  Create a new archive\n"
                      "F5  Add files\n"
                      "F6  Extract members\n"
                      "F7  Delete the marked members\n"
                      "F8  View the marked members"
                      "\n\n"
                      "F1 shows help: for the highlighted menu command, or for the dialog you "
                      "are in. In the list of members, a double click or Enter opens a view "
                      "window for the marked members."},
};

// The one library pairs the file name with every panel above; kPanels converts to the library's
// view of panels, so a panel added to the array needs nothing here.
constexpr std::array kLibraries = {
    HelpLibraryResource{"KELVO.HLP", kPanels},
};

// Checked at compile time: every panel needs a non-empty title and text, and every pair of panels
// is compared once on id, so a repeated id, including the 0 of the first panel, stops the build.
constexpr bool UniqueFilledPanels() {
    for (std::size_t i = 0; i < kPanels.size(); ++i) {
        // An empty title or text fails the whole check rather than giving a blank panel.
        if (kPanels[i].title.empty() || kPanels[i].text.empty()) {
            return false;
        }
        for (std::size_t j = i + 1; j < kPanels.size(); ++j) {
            // Only ids are compared; repeated titles or texts pass.
            if (kPanels[i].id == kPanels[j].id) {
                return false;
            }
        }
    }
    return true;
}
// A panel added with an id already in use, or with no title or text, fails this assertion rather
// than shadowing or blanking a panel at run time.
static_assert(UniqueFilledPanels());

}  // namespace

// Returns a span over the static constexpr table, valid for the whole run of the program.
std::span<const HelpLibraryResource> ProgramHelpLibraries() {
    return kLibraries;
}

}  // namespace kelvo
