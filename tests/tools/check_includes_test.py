#!/usr/bin/env python3
"""Plants one include at a time into a copy of the tree's include rules and checks that
tools/check-includes.py refuses what the rules forbid and lets through what they allow."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

SOURCE = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
CHECKER = os.path.join(SOURCE, "tools", "check-includes.py")
C = "platform/mci/cdaudio"
U = "platform/ui"

# (file that includes, what it includes, refused?)
ROWS = [
    # disc and base include nothing else of the driver
    (f"{C}/base/X.cpp", f"{C}/disc/DiscToc.h", True),
    (f"{C}/disc/X.cpp", f"{C}/source/DiscSource.h", True),
    (f"{C}/disc/X.cpp", f"{C}/base/PcmFormat.h", False),
    # image readers: no drive, engine, output, device, libcdio; one format never another
    (f"{C}/source/image/cue/X.cpp", f"{C}/source/drive/CdioToc.h", True),
    (f"{C}/source/image/toc/X.cpp", f"{C}/engine/PlaybackEngine.h", True),
    (f"{C}/source/image/nrg/X.cpp", f"{C}/output/AudioOutput.h", True),
    (f"{C}/source/image/X.cpp", f"{C}/device/CdAudioDevice.h", True),
    (f"{C}/source/image/nrg/X.cpp", "cdio/cdio.h", True),
    (f"{C}/source/image/cue/X.cpp", f"{C}/source/image/toc/TocParser.h", True),
    (f"{C}/source/image/toc/X.cpp", f"{C}/source/image/nrg/NrgChunks.h", True),
    (f"{C}/source/image/X.cpp", f"{C}/source/image/cue/CueSheet.h", True),
    (f"{C}/source/image/toc/X.cpp", f"{C}/source/image/MappedImage.h", False),
    # the drive never includes images
    (f"{C}/source/drive/X.cpp", f"{C}/source/image/RawFile.h", True),
    (f"{C}/source/drive/X.cpp", "cdio/paranoia/paranoia.h", False),
    # outputs: never the disc model, sources or the engine
    (f"{C}/output/X.cpp", f"{C}/disc/DiscToc.h", True),
    (f"{C}/output/X.cpp", f"{C}/source/DiscSource.h", True),
    (f"{C}/output/X.cpp", f"{C}/engine/PlaybackEngine.h", True),
    (f"{C}/output/X.cpp", f"{C}/base/PcmFormat.h", False),
    # the engine reaches sources and outputs through their seams only
    (f"{C}/engine/X.cpp", f"{C}/source/drive/CdioDriveSource.h", True),
    (f"{C}/engine/X.cpp", f"{C}/output/OutputBackends.h", True),
    (f"{C}/engine/X.cpp", f"{C}/output/AudioOutput.h", False),
    # outside a part, only its seam
    (f"{C}/device/X.cpp", f"{C}/engine/SampleRing.h", True),
    (f"{C}/device/X.cpp", f"{C}/source/image/cue/CueSheetLayout.h", True),
    ("app/X.cpp", f"{C}/device/CdAudioDevice.h", True),
    ("app/X.cpp", f"{C}/device/CdAudioDriver.h", False),
    # a new folder is held by its parent's rules from its first file
    (f"{C}/newpart/X.cpp", f"{C}/disc/DiscToc.h", True),
    (f"{C}/source/image/newformat/X.cpp", f"{C}/source/drive/CdioToc.h", True),
    (f"{C}/source/image/newformat/X.cpp", "cdio/cdio.h", True),
    # the desktop's panel: the command interface, never the driver or the window
    ("platform/desktop/X.cpp", f"{C}/disc/DiscToc.h", True),
    ("platform/desktop/X.cpp", "platform/ui/form/TForm.h", True),
    ("platform/desktop/X.cpp", "platform/mci/Mci.h", False),
    # the rules kept from before: the command interface and the driver link no Qt
    (f"{C}/engine/X.cpp", "QThread", True),
    ("platform/mci/X.cpp", "QObject", True),
    ("platform/mci/qt/X.cpp", "QObject", False),
    ("platform/mci/qt/X.cpp", "QWidget", True),
    ("player/X.cpp", "QString", True),
    ("platform/ui/X.cpp", "platform/media/TMediaPlayer.h", True),
    # the window framework's rooms include one way: controls see their window through
    # ControlHost.h, the views find it by AccessibleWindow.h, the form never builds itself
    (f"{U}/controls/X.cpp", f"{U}/form/TForm.h", True),
    (f"{U}/controls/X.cpp", f"{U}/paint/TFont.h", False),
    (f"{U}/accessibility/X.cpp", f"{U}/form/FormWidget.h", True),
    (f"{U}/accessibility/X.cpp", f"{U}/controls/TLabel.h", False),
    (f"{U}/form/X.cpp", f"{U}/builder/FormBuilder.h", True),
    (f"{U}/form/X.cpp", f"{U}/accessibility/FormAccessibility.h", False),
    (f"{U}/base/X.cpp", "QObject", True),
    (f"{U}/base/X.cpp", f"{U}/controls/TControl.h", True),
    (f"{U}/layout/X.cpp", "QString", True),
    (f"{U}/newroom/X.cpp", f"{U}/form/TForm.h", True),
    ("player/X.cpp", f"{U}/builder/FormBuilder.h", True),
    ("player/X.cpp", f"{U}/builder/ClassRegistry.h", False),
    ("app/X.cpp", f"{U}/form/FormWidget.h", True),
]

# (room, a rule planted in its INCLUDES file, refused?): two rooms may not allow each other
ALLOWANCES = [
    (f"{U}/accessibility", f"+{U}/form/", True),
    (f"{U}/controls", f"+{U}/form/TForm.h", True),
    (f"{U}/failure", f"+{U}/process/", False),
]


def scratch_tree():
    """The tree's INCLUDES files, alone, in a new folder."""
    root = tempfile.mkdtemp()
    for top in ("app", "player", "platform"):
        for dirpath, _, filenames in os.walk(os.path.join(SOURCE, top)):
            if "INCLUDES" in filenames:
                target = os.path.join(root, os.path.relpath(dirpath, SOURCE))
                os.makedirs(target, exist_ok=True)
                shutil.copy(os.path.join(dirpath, "INCLUDES"), target)
    return root


class IncludeRules(unittest.TestCase):
    def test_the_tree_itself_passes(self):
        run = subprocess.run([CHECKER, SOURCE], capture_output=True, text=True)
        self.assertEqual(run.returncode, 0, run.stdout)

    def test_each_planted_include(self):
        for path, include, refused in ROWS:
            with self.subTest(path=path, include=include):
                root = scratch_tree()
                try:
                    os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
                    with open(os.path.join(root, path), "w") as f:
                        f.write(f'#include "{include}"\n')
                    run = subprocess.run([CHECKER, root], capture_output=True, text=True)
                    self.assertEqual(run.returncode, 1 if refused else 0, run.stdout)
                    if refused:
                        self.assertIn(f"{path}:1: may not include {include}", run.stdout)
                finally:
                    shutil.rmtree(root)

    def test_each_planted_allowance(self):
        for room, rule, refused in ALLOWANCES:
            with self.subTest(room=room, rule=rule):
                root = scratch_tree()
                try:
                    with open(os.path.join(root, room, "INCLUDES"), "a") as f:
                        f.write(rule + "\n")
                    run = subprocess.run([CHECKER, root], capture_output=True, text=True)
                    self.assertEqual(run.returncode, 1 if refused else 0, run.stdout)
                    if refused:
                        self.assertIn("two rooms may not include each other", run.stdout)
                        self.assertIn(f"allows {rule[1:]}", run.stdout)
                finally:
                    shutil.rmtree(root)


if __name__ == "__main__":
    unittest.main(verbosity=1)
