#pragma once
// The one way the program meets a person. The program pulls keys: whenever it
// waits for one, it asks the front end, which first shows the machine's
// present screen and then delivers at most one keystroke into its queue.

#include "pc/pc_model.h"

// The speaker's tones are no front end's business: they go from the machine
// to the sound player directly (Program's speaker).
class FrontEnd {
public:
    virtual ~FrontEnd() = default;
    // Shows the screen, then waits for a key and queues it. Returns false when
    // no key will ever come (input closed, a stop signal, a script that ran
    // out): the program then unwinds to its end.
    virtual bool awaitKey(PcModel& pc) = 0;
};
