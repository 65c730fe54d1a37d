"""Layouts of named rectangles for the end-to-end data set (make_e2e_dataset.py and its
modules): what a screen's code looks up by instance name, drawn as plain coloured
rectangles so that a screenshot tells the screens apart."""

import flb_writer

# The 480 x 320 screen in twips (20 to a point), the unit of flb coordinates.
SCREEN_W = 480 * 20
SCREEN_H = 320 * 20


def rectangle(x, y, w, h):
    return [[x, y], [x + w, y], [x + w, y + h], [x, y + h]]


def band_shape(shape_id, colours):
    """A full-screen shape of horizontal bands, one per colour."""
    band = SCREEN_H // len(colours)
    return {"id": shape_id,
            "entries": [{"fill": 0, "colour": list(c) + [255], "vertices": rectangle(0, i * band, SCREEN_W, band)}
                        for i, c in enumerate(colours)]}


def named_layout(colours, instances):
    """A one-frame layout: a band picture of `colours` (none: no background, for a screen
    shown inside another), then a sprite rectangle under each instance name the screen's
    code looks up; `instances` holds (name, x, y, width, height, RGBA) in points."""
    shapes, sprites, frame = [], [], []
    if colours:
        shapes.append(band_shape(1, colours))
        frame.append({"place": {"depth": 1, "character": 1}})
    for n, (name, x, y, w, h, colour) in enumerate(instances):
        shape_id, sprite_id = 100 + n, 300 + n
        shapes.append({"id": shape_id, "entries": [{"fill": 0, "colour": list(colour),
                                                    "vertices": rectangle(0, 0, 20 * w, 20 * h)}]})
        sprites.append({"id": sprite_id, "timeline": {"frames": [[{"place": {"depth": 1, "character": shape_id}}]]}})
        frame.append({"place": {"depth": 2 + n, "character": sprite_id, "name": name,
                                "matrix": {"tx": 20 * x, "ty": 20 * y}}})
    data, _ = flb_writer.build({"shapes": shapes, "sprites": sprites, "timeline": {"frames": [frame]}})
    return data
