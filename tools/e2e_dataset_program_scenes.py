"""The opening's credit pages in the end-to-end data set (make_e2e_dataset.py).

The opening scene (`--start opening`, and the title's new game) runs its credits over the
snow picture: page after page of up to four message lines that slide in, stand for 160
scene frames and slide out. The pages are program data that the original program carries,
so QX7 reads them from the data folder's program/ (src/app/program_data_scenes.cpp).
write(obb_dir) writes, through tools/program_scenes_writer.py:

  program/credit_pages.bin   CREDIT_PAGES: a page of three lines, then a page of one.

What shows: the credits start 322 scene frames into the opening (about 16 seconds at its
20 frames a second) and take 192 scene frames a page (16 in, 160 standing, 16 out), so both
pages have come and gone about 35 seconds in. Each line is the message of its id; where the
data set's message texts give those ids a text, a player sees it centred near the top of
the picture (lines at y 10, 40 and 62 of the 480 x 320 screen), white with a blue shadow;
without texts the lines are empty and nothing shows. Without the file the credits end on
their first frame and no page is ever made.

What an end-to-end test can see: the credits layer's state (GfxGetOpeningCreditsView,
src/ui/opening_credits.h: whether it exists, its mode 1 sliding in or 2 sliding out, its
page counter from 0 and the handles of its four lines), which the state report does not
carry yet: a report line such as "opening_credits EXISTS MODE PAGE LINES" (LINES the lines
with a message) would show page 0 with 3 lines, then page 1 with 1 line, and never a page
2. With message texts for the ids, the drawn frame's top band (y 10 to 110) changes from
the bare picture while a page stands.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import program_scenes_writer  # noqa: E402

# Message ids of the credit lines, page by page.
CREDIT_PAGES = ((901, 902, 903), (904,))


def write(obb_dir, pages=CREDIT_PAGES):
    """Writes obb_dir/program/credit_pages.bin holding `pages`; answers the names written."""
    return program_scenes_writer.write({"credit_pages": [list(p) for p in pages]},
                                       os.path.join(obb_dir, "program"))
