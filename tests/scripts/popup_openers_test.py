#!/usr/bin/env python3
"""Every popup of the two catalogues has a way in: a button, picture,
option, menu item or tree-view row of a root (its pages, areas, tree-view
tab, tabbed popups or its catalogue's popups) names it, or a code path of
the library opens it, except those listed with the reason none does.

Usage: popup_openers_test.py <path of gen_rows.py>
"""

import contextlib
import importlib
import io
import os
import re
import sys
import unittest

generator = None  # the gen_rows module, loaded from the path given
SOURCE_ROOT = None
TABLE = "ui-pages"
CATALOGUES = ("catalogue-main", "catalogue-printer")

# Popups that code opens: the key, the source that names it among its
# dialogs and what opens it there.
CODE = {
    51: ("uicomponent/summaries/UINamedPaperSummaryMolecule.cpp", "the named papers' preferences button"),
    52: ("uicomponent/summaries/UINamedPaperSummaryMolecule.cpp", "the named papers' New button"),
    53: ("uicomponent/summaries/UINamedPaperSummaryMolecule.cpp", "the named papers' Edit button"),
    54: ("uicomponent/summaries/UINamedPaperSummaryMolecule.cpp", "the named papers' Copy button"),
    230: ("uicomponent/summaries/UINamedPaperSummaryMolecule.cpp", "a named paper of a name in use"),
    235: ("uicomponent/summaries/UINamedPaperSummaryMolecule.cpp", "the named papers without their viewer"),
    66: ("uicomponent/datalayer/UIDataValidator.cpp", "a secure print job without a valid passcode"),
    72: ("uicomponent/datalayer/UIDataValidator.cpp", "a saved print job without its details"),
    83: ("uicomponent/datalayer/UIDataValidator.cpp", "a saved job without its name"),
    86: ("uicomponent/datalayer/UIDataValidator.cpp", "a background form without its name"),
    89: ("uicomponent/datalayer/UIDataValidator.cpp", "the suggested passcode"),
    247: ("uicomponent/datalayer/UIDataValidator.cpp", "a setting the page refuses"),
    90: ("uicomponent/framework/UIPopupDialogActions.cpp", "print with saved jobs that need a passcode"),
    205: ("uicomponent/framework/UIPopupDialogActions.cpp", "the natural-language colours set back"),
    229: ("uicomponent/framework/UIPopupDialogActions.cpp", "a custom size of a name in use"),
    233: ("uicomponent/framework/UIPopupDialogActions.cpp", "a custom size the printer cannot take"),
    243: ("uicomponent/framework/UIPopupDialogActions.cpp", "pad printing chosen"),
    248: ("uicomponent/framework/UIPopupDialogActions.cpp", "the pad count lowered"),
    91: ("uicomponent/lanfax/UILANFaxRecipientsMolecule.cpp", "the recipients page's Add button"),
    92: ("uicomponent/lanfax/UILANFaxRecipientsMolecule.cpp", "the recipients page's Phonebook button"),
    95: ("uicomponent/lanfax/UILANFaxRecipientList.h", "the recipients page's Details button"),
    108: ("uicomponent/lanfax/UILANFaxRecipientsMolecule.cpp", "numbers that cannot be dialled"),
    94: ("uicomponent/lanfax/UIPhonebookRecipientsMolecule.cpp", "a group of the phonebook"),
    96: ("uicomponent/lanfax/UIPhonebookRecipientsMolecule.cpp", "an entry of the phonebook"),
    97: ("uicomponent/lanfax/UILANFaxPersonalPhonebook.cpp", "the recipients page's Save as group button"),
    98: ("uicomponent/lanfax/UILANFaxPersonalPhonebook.cpp", "the recipients page's Save entry button"),
    105: ("uicomponent/lanfax/UILANFaxPersonalPhonebook.cpp", "an old phonebook file"),
    106: ("uicomponent/lanfax/UILANFaxPersonalPhonebook.cpp", "an old phonebook file to convert"),
    102: ("uicomponent/lanfax/UILANFaxUserPreferencesMolecule.cpp", "the preferences' directory button"),
    107: ("uicomponent/lanfax/UILANFaxUserPreferencesMolecule.cpp", "the preferences' conversion"),
    129: ("uicomponent/summaries/UISpecialPagesSummaryMolecule.cpp", "a cover edited"),
    130: ("uicomponent/summaries/UISpecialPagesSummaryMolecule.cpp", "a cover edited"),
    131: ("uicomponent/summaries/UISpecialPagesSummaryMolecule.cpp", "a cover edited"),
    132: ("uicomponent/summaries/UISpecialPagesSummaryMolecule.cpp", "a cover edited on a production printer"),
    133: ("uicomponent/summaries/UISpecialPagesSummaryMolecule.cpp", "a cover edited on a production printer"),
    249: ("uicomponent/summaries/UISpecialPagesSummaryMolecule.cpp", "a cover edited on a Caldris printer"),
    250: ("uicomponent/summaries/UISpecialPagesSummaryMolecule.cpp", "a cover edited on a Caldris printer"),
    135: ("uicomponent/summaries/UISpecialPagesSummaryMolecule.cpp", "an insert edited on a production printer"),
    136: ("uicomponent/summaries/UISpecialPagesSummaryMolecule.cpp", "inserts edited on a production printer"),
    137: ("uicomponent/summaries/UISpecialPagesSummaryMolecule.cpp", "an insert added"),
    138: ("uicomponent/summaries/UISpecialPagesSummaryMolecule.cpp", "an insert edited"),
    139: ("uicomponent/summaries/UISpecialPagesSummaryMolecule.cpp", "inserts edited"),
    141: ("uicomponent/summaries/UISpecialPagesSummaryMolecule.cpp", "an exception edited"),
    142: ("uicomponent/summaries/UISpecialPagesSummaryMolecule.cpp", "exceptions edited"),
    228: ("uicomponent/paper/UIPaperSizeMenuMolecule.cpp", "a size the application sets"),
    232: ("uicomponent/paper/UIPaperSizeMenuMolecule.cpp", "a size out of the printer's range"),
    231: ("uicomponent/molecules/UISpinMolecule.cpp", "a number beyond its bounds"),
    244: ("uicomponent/molecules/UISpinMolecule.cpp", "a number beyond its bounds"),
    245: ("uicomponent/molecules/UISpinMolecule.cpp", "a number beyond its bounds"),
    246: ("uicomponent/molecules/UISpinMolecule.cpp", "a number beyond its bounds"),
    236: ("uicomponent/paper/UITrayHandler.cpp", "a tray in use"),
    237: ("uicomponent/paper/UIStatusMolecule.cpp", "the status row's restriction"),
    164: ("uicomponent/handlers/UISpecialFeatureHandler.cpp", "a special feature switched off"),
    122: ("uicomponent/framework/UIEventProcessor.cpp", "the image shift worked out for a tab"),
    238: ("uicomponent/framework/UIEventProcessor.cpp", "pre-punched paper chosen"),
    239: ("uicomponent/framework/UIEventProcessor.cpp", "pre-punched paper chosen"),
    225: ("uicomponent/framework/UIEventProcessor.cpp", "the smart layout in the defaults"),
    104: ("uicomponent/framework/UIManager.h", "the dialog the single-dialog mode runs"),
}

# Popups that the special-feature handler opens for a device feature:
# the rows' second column.
SPECIAL_FEATURES = "uicomponent/rows/SpecialFeatures.tsv"

# Popups nothing opens, with the reason.
NO_CONTROL = "no control, menu item or tree-view row names it"
ADVANCED_PAPER = ("a variant of the advanced paper dialog: the named-paper menu's advanced paper entry and the paper "
                  "summary's pictures open the advanced paper dialog itself; " + NO_CONTROL)
CUSTOM_SIZE = ("a custom size dialog outside the special pages: the special-pages paper menus' New and Edit entries "
               "open their own pair, the paper size menu molecule stands on no page, and " + NO_CONTROL)
TABS = ("a tab dialog: the event processor works out which tab dialog to show once one is asked for, but " +
        NO_CONTROL)
NO_SETUP = ("a special feature's setup: the special-feature table gives this switch no setup dialog, so the "
            "special-features page's Set-up button never opens it")
ACCOUNTING = ("an accounting dialog the accounting edit molecules stand on: the printer page's accounting button "
              "opens the first accounting dialog, and " + NO_CONTROL)
HIGHLIGHT = "a highlight colour dialog: the highlight colour button opens the highlight colour setup, and " + NO_CONTROL
COLOUR_NAME = "a name dialog of the colour settings: " + NO_CONTROL
PER_OBJECT = ("a per-object colour adjustments dialog: the popup launcher finds or adds its adjustment item once it "
              "is open, but the colour-management pages' more-adjustments buttons open the popups 201 to 204 of the "
              "same combinations; " + NO_CONTROL)
SOURCE_PAGE_ADJUSTMENTS = ("a per-object colour adjustments dialog of the RGB, CMYK or spot colour page: those pages "
                           "hold their two source lists alone, with no more-adjustments button, and " + NO_CONTROL)
PAGE_COLOUR = ("a page-sized colour dialog: the colour page's buttons open the colour options and the colour "
               "adjustments, and " + NO_CONTROL)
FINISHING = ("a dialog of one finishing kind: the finishing menu and the finishing options name no entry that "
             "opens it, and " + NO_CONTROL)
UNOPENED = {
    195: SOURCE_PAGE_ADJUSTMENTS,
    196: SOURCE_PAGE_ADJUSTMENTS,
    197: SOURCE_PAGE_ADJUSTMENTS,
    198: SOURCE_PAGE_ADJUSTMENTS,
    199: SOURCE_PAGE_ADJUSTMENTS,
    200: SOURCE_PAGE_ADJUSTMENTS,
    39: "the placeholder popup: the tables name no opener for it",
    70: "the delay print popup: the delay-print molecule stands on it, and neither the molecule's nor the delayed "
        "print handler's tables name a control, menu item or row that opens it",
    48: ADVANCED_PAPER,
    49: ADVANCED_PAPER,
    56: "the paper weight dialog: the named-paper menu's weight submenu holds weight values only, and " + NO_CONTROL,
    57: "the custom paper colour dialog: the paper menus' colour submenus hold colour values only, and " + NO_CONTROL,
    60: CUSTOM_SIZE,
    62: CUSTOM_SIZE,
    67: "the job name dialog: the job-type checks before printing open the saved-job, saved-print and form dialogs, "
        "and " + NO_CONTROL,
    84: "the print-with dialog: its two lists are described, but " + NO_CONTROL,
    93: "a second new-recipient dialog: the recipients page's Add button opens the first, and " + NO_CONTROL,
    99: "the fax cover sheet as a dialog: the cover sheet is a page of the LAN-fax sheet, and " + NO_CONTROL,
    101: "the LAN-fax preferences without the directory row: the preferences buttons open the variant with it, and " +
         NO_CONTROL,
    103: "its title is the caption of the missing-fax-number warning, which is a message box, not this popup; " +
         NO_CONTROL,
    119: "a second page-delivery dialog: the tree-view rows for page delivery open the first, and " + NO_CONTROL,
    123: TABS,
    127: TABS,
    251: "a tab dialog the event processor's choice of tab dialogs does not name: " + NO_CONTROL,
    252: "a tab dialog the event processor's choice of tab dialogs does not name: " + NO_CONTROL,
    124: "the ordered stock dialog: " + NO_CONTROL,
    126: "its title is the caption of the invalid colour PIN warning, which is a message box, not this popup; " +
         NO_CONTROL,
    234: "a popup showing no setting of its own: " + NO_CONTROL,
    154: "a communication dialog: the printer page's communication button opens its twin (the same features, "
         "another validation), and " + NO_CONTROL,
    159: ACCOUNTING,
    160: ACCOUNTING,
    161: "the accounting prompt popup shows no setting of its own, and " + NO_CONTROL,
    166: NO_SETUP,
    168: NO_SETUP,
    169: NO_SETUP,
    170: NO_SETUP,
    172: NO_SETUP,
    175: HIGHLIGHT,
    176: HIGHLIGHT,
    177: "the custom colour dialog: the custom colour molecule stands on it, but " + NO_CONTROL,
    178: COLOUR_NAME,
    179: COLOUR_NAME,
    180: COLOUR_NAME,
    181: COLOUR_NAME,
    182: COLOUR_NAME,
    183: COLOUR_NAME,
    184: COLOUR_NAME,
    185: COLOUR_NAME,
    188: PER_OBJECT,
    189: PER_OBJECT,
    190: PER_OBJECT,
    191: PER_OBJECT,
    192: PER_OBJECT,
    193: PER_OBJECT,
    194: PAGE_COLOUR,
    206: PAGE_COLOUR,
    207: FINISHING,
    208: FINISHING,
    209: FINISHING,
    210: FINISHING,
    211: FINISHING,
    212: FINISHING,
    213: FINISHING,
    214: FINISHING,
    215: FINISHING,
    217: "the finishing name dialog: " + NO_CONTROL,
    218: "the offset and subset dialog: " + NO_CONTROL,
    220: "the staple position dialog: " + NO_CONTROL,
    221: FINISHING,
    222: FINISHING,
    223: FINISHING,
    241: "the fax watermark editor: no control of the LAN-fax pages names it",
    242: "the pad printing dialog: the popup launcher knows to open it on the pad-printing collection, but " +
         NO_CONTROL,
}


def load_generator(path):
    sys.path.insert(0, os.path.dirname(os.path.abspath(path)))
    return importlib.import_module("gen_rows")


class Pages:
    """The page table as the generator reads it from the page files."""

    def __init__(self):
        manifest = os.path.join(SOURCE_ROOT, "scripts", "row_tables.json")
        tables = generator.load_manifest(manifest)
        self.table = generator.make_table(TABLE, tables["tables"][TABLE], tables.get("templates", {}), SOURCE_ROOT,
                                          manifest)
        with contextlib.redirect_stdout(io.StringIO()):
            self.table.load()

    def catalogue_keys(self):
        keys = set()
        for stem in CATALOGUES:
            found = self.table.file_root(stem)
            if found is None:
                raise AssertionError("no catalogue file %s" % stem)
            writer, root = found
            keys |= {record[0] for record in self.table.span(writer, "container", root[13], root[14])}
        return keys

    def opened_by_records(self):
        """The keys every root's records name, its catalogue's popups
        included."""
        keys = set()
        for _, writer in self.table.sets:
            for _, handle in writer.roots:
                root = writer.arrays["root"][handle - 1]
                keys |= {key for _, key in self.table.named_keys(writer, root, True)}
        return keys


def named_in_code(key, path):
    """The source names key as one of its dialogs: in a statement (from the
    last ';' or '}' to the next ';') that speaks of dialogs, popups or a
    confirmation, or as a case or a dialog id it computes."""
    with open(os.path.join(SOURCE_ROOT, path), encoding="utf-8") as f:
        text = f.read()
    for match in re.finditer(r"(?<![\w.])%d(?![\w.])" % key, text):
        start = max(text.rfind(c, 0, match.start()) for c in ";}") + 1
        end = text.find(";", match.end())
        statement = text[start:end if end >= 0 else len(text)]
        if re.search(r"dialog|popup|confirmation|\bcase\b|\bid\s*=", statement, re.I):
            return True
    return False


def special_feature_keys():
    keys = set()
    with open(os.path.join(SOURCE_ROOT, SPECIAL_FEATURES), encoding="utf-8") as f:
        for line in f:
            cells = line.rstrip("\n").split("\t")
            if line.startswith("#") or len(cells) < 4 or not cells[3].isdigit():
                continue
            if int(cells[3]):
                keys.add(int(cells[3]))
    return keys


class PopupOpenersTest(unittest.TestCase):
    pages = None

    @classmethod
    def setUpClass(cls):
        cls.pages = Pages()

    def opened(self):
        return self.pages.opened_by_records() | set(CODE) | special_feature_keys()

    def test_every_catalogue_popup_has_an_opener_or_is_listed(self):
        opened = self.opened()
        for key in sorted(self.pages.catalogue_keys()):
            with self.subTest(key=key):
                if key in UNOPENED:
                    continue
                self.assertIn(key, opened, "popup %d: nothing opens it" % key)

    def test_the_code_that_opens_a_popup_names_it(self):
        for key, (path, what) in sorted(CODE.items()):
            with self.subTest(key=key, source=path):
                self.assertTrue(named_in_code(key, path), "%s does not name popup %d (%s)" % (path, key, what))

    def test_a_listed_popup_has_no_opener(self):
        opened = self.opened()
        for key in sorted(UNOPENED):
            with self.subTest(key=key):
                self.assertNotIn(key, opened, "popup %d is opened now: take it off the list" % key)

    def test_the_lists_name_only_catalogue_popups(self):
        keys = self.pages.catalogue_keys()
        self.assertEqual((set(UNOPENED) | set(CODE)) - keys, set())
        self.assertEqual(set(UNOPENED) & set(CODE), set())

    def test_the_paper_menus_open_their_dialogs(self):
        # Other size, media type, the mismatch, separator and cover
        # dialogs of each page set, the named papers and the advanced
        # paper of the named-paper variant.
        cases = {
            "document-quenta": {40, 58, 41, 42, 144, 143, 227},
            "document-ostrel": {40, 58, 43, 44, 146, 145, 227},
            "document-caldris": {40, 58, 43, 44, 146, 145, 227},
            "document-fennic": {40, 58, 45, 46, 148, 147, 227},
            "document-quillsp": {40, 50, 47},
        }
        # The special-pages variant on the cover, insert and exception
        # popups: new and edit custom size.
        writer, root = self.pages.table.file_root("catalogue-main")
        named = {key for _, key in self.pages.table.named_keys(writer, root, True)}
        self.assertEqual({61, 63} - named, set())
        for stem, keys in cases.items():
            with self.subTest(root=stem):
                writer, root = self.pages.table.file_root(stem)
                named = {key for _, key in self.pages.table.named_keys(writer, root)}
                self.assertEqual(keys - named, set())


def main():
    global generator, SOURCE_ROOT
    if len(sys.argv) < 2:
        sys.exit("usage: popup_openers_test.py <gen_rows.py>")
    path = os.path.abspath(sys.argv[1])
    generator = load_generator(path)
    SOURCE_ROOT = os.path.dirname(os.path.dirname(path))
    unittest.main(argv=sys.argv[:1], verbosity=2)


if __name__ == "__main__":
    main()
