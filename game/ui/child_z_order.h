// The fixed overlay layers every pop-up, notice and effect is added in, lowest first.
#pragma once

enum Child_zOrder {
    Child_money = 0,
    Child_panel = 2,
    Child_tips = 3,
    Child_popup = 4,
    Child_help = 5,
    Child_guide = 6,
    Child_loading = 7,
};
