#include "app/widget_panel.h"
