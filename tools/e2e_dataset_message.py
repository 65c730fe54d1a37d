"""The field message window of the end-to-end data set (make_e2e_dataset.py).

The object on map 3 shows message 1 (make_e2e_dataset.TALK_SCRIPT). Its text would come
from the message texts the program registers, which the data set cannot give, so the
message has no text: it is laid out as one plain page, which takes the 3-line window.
These layouts let that window come up:

  Flb/Ui/Field/Field_Win_mes.flb.gz          the frame: no picture of its own, only the
                        places the windows are moved to (FRAME_ANCHORS, in points).
  Flb/Ui/Common/Common_Field_win_3line.flb.gz   the 3-line window: a framed box
                        (WINDOW_SIZE), its three text lines and the place of its page cursor.
  Flb/Ui/Common/Common_anime_Cur_Page_00.flb.gz the page cursor: a small bar, hidden until
                        a page waits for the player.

Positions are in points of the 480 x 320 screen (the files hold twips, 20 to a point).
"""

import flb_writer

# The frame's places: 0 for a window at the top, 1 to 4 for the windows placed at the
# bottom (1: the 3-line windows), 5 for the start-up notice.
FRAME_ANCHORS = ((16, 8), (16, 232), (16, 216), (16, 216), (16, 200), (16, 100))
WINDOW_SIZE = (448, 80)
WINDOW_BORDER = 3
WINDOW_FILL = (24, 32, 120, 255)
WINDOW_EDGE = (230, 230, 240, 255)
LINE_PLACES = ((16, 10), (16, 32), (16, 54))
CURSOR_PLACE = (424, 64)
CURSOR_SIZE = (12, 6)
CURSOR_COLOUR = (240, 240, 240, 255)


def _twips(x, y):
    return {"tx": 20 * x, "ty": 20 * y}


def _box(x, y, w, h):
    x, y, w, h = 20 * x, 20 * y, 20 * w, 20 * h
    return [[x, y], [x + w, y], [x + w, y + h], [x, y + h]]


def _fill(colour, x, y, w, h):
    return {"fill": 0, "colour": list(colour), "vertices": _box(x, y, w, h)}


# A shape that draws nothing: what a place that code only looks up shows.
_EMPTY = {"id": 1, "entries": [_fill((0, 0, 0, 0), 0, 0, 1, 1)]}


def _layout(shapes, places):
    """A one-frame layout: `places` holds (shape id, name or None, x, y) in drawing order.
    A named place is a sprite holding the shape, as the names of a layout are its sprites'."""
    sprites, frame = [], []
    for n, (shape, name, x, y) in enumerate(places):
        character = shape
        if name:
            character = 100 + n
            sprites.append({"id": character, "timeline": {"frames": [[{"place": {"depth": 1, "character": shape}}]]}})
        place = {"depth": 1 + n, "character": character, "matrix": _twips(x, y)}
        if name:
            place["name"] = name
        frame.append({"place": place})
    data, _ = flb_writer.build({"shapes": shapes, "sprites": sprites, "timeline": {"frames": [frame]}})
    return data


def frame_layout():
    return _layout([_EMPTY], [(1, "COMMON_Common_Field_Win_Mes_Ins%04d" % n, x, y)
                              for n, (x, y) in enumerate(FRAME_ANCHORS)])


def three_line_window_layout():
    w, h, b = WINDOW_SIZE[0], WINDOW_SIZE[1], WINDOW_BORDER
    edge = {"id": 2, "entries": [_fill(WINDOW_EDGE, 0, 0, w, h)]}
    fill = {"id": 3, "entries": [_fill(WINDOW_FILL, b, b, w - 2 * b, h - 2 * b)]}
    places = [(2, None, 0, 0), (3, None, 0, 0)]
    places += [(1, "MES_LT_S000M_Ins%04d" % n, x, y) for n, (x, y) in enumerate(LINE_PLACES)]
    places.append((1, "COMMON_Common_anime_Cur_Page_00_Ins0000", CURSOR_PLACE[0], CURSOR_PLACE[1]))
    return _layout([_EMPTY, edge, fill], places)


def page_cursor_layout():
    bar = {"id": 2, "entries": [_fill(CURSOR_COLOUR, 0, 0, CURSOR_SIZE[0], CURSOR_SIZE[1])]}
    return _layout([bar], [(2, None, 0, 0)])


def write_files(write):
    """Writes the layouts through write(relative path, bytes)."""
    write("Flb/Ui/Field/Field_Win_mes.flb.gz", frame_layout())
    write("Flb/Ui/Common/Common_Field_win_3line.flb.gz", three_line_window_layout())
    write("Flb/Ui/Common/Common_anime_Cur_Page_00.flb.gz", page_cursor_layout())
