"""The monkey start of the end-to-end data set (make_e2e_dataset.py --start monkey): the
title start, with what a key monkey needs to reach every screen a player reaches by keys.

It begins as the title start does (the start logo, the title scene and menu, a new game
with the opening scene) and differs from it in the new game, on map 3 and in the files of
the screens it reaches:

  party       three members whose speeds differ (e2e_dataset_party.py), each wearing the
              weapon of e2e_dataset_items.py, with its gold and items.
  battles     two event tiles: three monsters of three speeds, and a pincer attack
              (e2e_dataset_formations.py); map 4's event battle of the title start stays,
              now fought by three members.
  shop        a shopkeeper (e2e_dataset_shop.py).
  inn         an innkeeper whose question has two answers (e2e_dataset_inn.py).
  colosseum   a keeper who takes a wager (e2e_dataset_colosseum.py).
  world map   an event tile that leads to the world map (e2e_dataset_worldmap.py).
  townsfolk   a name-giver (the rename menu) and a chronicler (the clear-data save menu)
              (e2e_dataset_townsfolk.py).
  battle UI   the classic layout's corner buttons (auto-battle, escape, return,
              select-all), the palette's back button, the action and event windows, the
              turn gauges and the tap regions, and the New layout's tabbed member windows
              with their command grids and gauges (e2e_dataset_battle_ui.py).
  buttons     the field's menu icon, navigation hint and dash button, and the flight
              view's compass, ascend and descend buttons and navigation map
              (e2e_dataset_field_buttons.py): the idle field and the flight view open them.
  menus       the main menu's Magic (special) page and event album, the item menu's target
              choice and details, the main menu's progress panel (e2e_dataset_field_menus.py),
              the configuration menu (e2e_dataset_config.py) and the bestiary
              (e2e_dataset_bestiary.py).

Key paths from the new game's first field frame (the leader on map 3's tile (8, 8)): each
arrow is one step, a short press; "face Up" is a press of Up against the object in front,
which turns the leader without a step; Return then talks to it.

  three members in battle   Right x12 to map 4's arrival (5, 5), Right x2: map 4's event
                            battle (once a game).
  mixed speeds              Down x5 onto (8, 13).
  pincer                    Down x4, Left x2, Down onto (6, 13). The two tiles take turns:
                            each fights again after the other one was fought.
  shop                      Up, Left x4, Up to (4, 6), face Up, Return. The arrows move over
                            the wares, Return on a ware opens the number selector (Right and
                            Left count, Return buys), BackSpace (back) goes to the Buy and
                            Sell tabs, where Right and Return open the sale list (Return on
                            an item and Return again sell one); BackSpace from the tabs
                            leaves.
  inn question              Up, Left x2, Up to (6, 6), face Up, Return. Up and Down move
                            between the answers, Return takes one: the first rests (a second
                            message follows, Return closes it), the second leaves.
  colosseum wager           Up, Right x2, Up to (10, 6), face Up, Return: the wager list.
                            Return wagers the item under the cursor: the challenger screen,
                            whose slots move with Left and Right; Return sends the member and
                            the menus close. BackSpace on the wager list leaves without one.
  rename                    Up, Left x6, Up to (2, 6), face Up, Return: the name input;
                            letters type the name, Right, Down, Return confirm it.
  clear-data save           Up, Right x4, Up to (12, 6), face Up, Return: the save menu's
                            files; BackSpace, Down, Return leave through the clear-data
                            window without saving.
  battle buttons            in any battle: X toggles auto-battle (the members then act by
                            themselves), Space pauses and resumes, BackSpace steps back.
  battle commands           battle layout setting 0 (classic): Down and Up walk the
                            member's command list, Return decides; settings 1 and 2 (the New
                            layout, 2 mirrored): the member whose turn it is shows a grid of
                            two rows of four, where Left and Right walk the cells, Up and
                            Down switch rows and Return decides. A command that needs a
                            target lists the monsters in the same place; Magic (Down, Return
                            for the leader in either layout) opens the leader's spell list.
  world map                 Up, Right x6, Up x2 onto (14, 5): the world map's flight view.
                            There is no way back to map 3 from it in this data set.

The main menu (Escape on the idle field) lists Items, Magic, Equip, Status, Save, (a second
save, greyed off a save point), Bestiary, Album and Config; Down moves, Return chooses:
  Magic                     Escape, Down, Return, Return (the member): the special page.
  Album                     Escape, Down x6, Return: the event album (its entries locked).
  Config                    Escape, Down x7, Return: the configuration sheet; Up and Down
                            move over the options, Left and Right change the value.
  Bestiary                  Escape, Down x5, Return: the grid's tabs; Return enters the
                            grid, the arrows move over its cells. After a battle on map 3
                            the first cells are of defeated monsters: Right, Return opens
                            the second cell's detail page (the shoulder keys step through
                            the defeated ones); BackSpace goes back step by step.
  item on a member          Escape, Return (Items), Return (the Tonic), Return (a member):
                            the target choice; Return uses it (a member at full HP takes
                            nothing), BackSpace closes the choice.
  party order               Escape, Up: the party positions beside the list, from the last
                            (empty) one; Up to the third member's position, Return picks it,
                            Return again moves that member to the other row; Up, Return, Up,
                            Return swaps the second and the first member.

The title start's own paths stay: the object at (8, 5) (Up x2, face Up, Return), the extra
trigger tile (6, 8) (Left x2, once), the save point around (11, 9) (the main menu's Save),
the exit column x = 20 to map 4, and the main menu (Escape) with its pages.
"""

import e2e_dataset_battle_ui
import e2e_dataset_bestiary
import e2e_dataset_colosseum
import e2e_dataset_config
import e2e_dataset_field_buttons
import e2e_dataset_field_menus
import e2e_dataset_formations
import e2e_dataset_inn
import e2e_dataset_items
import e2e_dataset_party
import e2e_dataset_shop
import e2e_dataset_townsfolk
import e2e_dataset_worldmap


def new_game_commands():
    """What the new game sets up before it changes to map 3: the party and its supplies."""
    return e2e_dataset_party.script(unlock=True) + e2e_dataset_items.SUPPLIES


def fill_rom(rom, event_bank, triggers, objects, object_flags, animation_headers, one_frame_header):
    """Writes the start's records into the ROM image: `event_bank` is the event script bank
    0xFA, `triggers` and `objects` the event tile and map object tables, `object_flags` the
    new-game object flags, `animation_headers` the effect animation headers and
    `one_frame_header` the header of an animation of one empty frame."""
    e2e_dataset_party.fill_rom(rom)
    e2e_dataset_items.fill_rom(rom, animation_headers, one_frame_header)
    e2e_dataset_formations.fill_rom(rom, event_bank, triggers)
    e2e_dataset_shop.fill_rom(rom, event_bank, objects, object_flags)
    e2e_dataset_inn.fill_rom(rom, event_bank, objects, object_flags)
    e2e_dataset_colosseum.fill_rom(rom, event_bank, objects, object_flags)
    e2e_dataset_townsfolk.fill_rom(rom, event_bank, objects, object_flags)
    e2e_dataset_worldmap.fill_field_exit(rom, event_bank, triggers)


def write_files(write):
    """Writes the files the start adds: the layouts of its screens and the world map's
    files; `write(relative, data)` stores one under obb/ (compressed by its .gz name)."""
    for module in (e2e_dataset_shop, e2e_dataset_inn, e2e_dataset_colosseum, e2e_dataset_config,
                   e2e_dataset_bestiary, e2e_dataset_townsfolk):
        for relative, data in module.layouts().items():
            write(relative, data)
    e2e_dataset_field_buttons.write_files(write)
    e2e_dataset_field_menus.write_files(write)
    e2e_dataset_battle_ui.write_files(write)
    e2e_dataset_worldmap.write_files(write, "worldmap")


def messages():
    """The message data the start adds (e2e_dataset_program_messages.description)."""
    return (e2e_dataset_formations.messages(), e2e_dataset_items.messages(), e2e_dataset_shop.messages(),
            e2e_dataset_inn.messages(), e2e_dataset_colosseum.messages(), e2e_dataset_field_menus.messages(),
            e2e_dataset_config.messages(), e2e_dataset_bestiary.messages(), e2e_dataset_townsfolk.messages(),
            e2e_dataset_battle_ui.messages())


# The message ids of the titles of the five shop kinds (program data shop_titles.bin).
SHOP_TITLE_IDS = e2e_dataset_shop.TITLE_IDS
