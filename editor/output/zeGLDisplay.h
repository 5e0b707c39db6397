// Whether the screen the editor runs on speaks GL at all. The toolkit's GL
// canvas takes that for granted (it stops on an assertion without it), so the
// editor asks first and tells the user when there is none.
#ifndef ZE_EDITOR_ZEGLDISPLAY_H
#define ZE_EDITOR_ZEGLDISPLAY_H

bool zeDisplayHasGL();

#endif
