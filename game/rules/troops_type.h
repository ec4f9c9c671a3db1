// Where a soldier comes from: the random stream (and generals), a campaign column or a patrol column.
#pragma once

enum class TroopsType {
    ordinary = 0,
    campaign = 1,
    patrol = 2,
};
