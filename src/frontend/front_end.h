#pragma once
// The one way the program meets a person. The program pulls keys: whenever it
// waits for one, it asks the front end, which first shows the machine's
// present screen and then delivers at most one keystroke into its queue.

#include "pc/pc_model.h"

class FrontEnd : public Speaker {
public:
    virtual ~FrontEnd() = default;
    // Shows the screen, then waits for a key and queues it. Returns false when
    // no key will ever come (input closed, a stop signal, a script that ran
    // out): the program then unwinds to its end.
    virtual bool awaitKey(PcModel& pc) = 0;
    // A speaker tone the program asked for (the machine passes on every one).
    // Silent unless a front end plays it.
    void tone(const ToneRequest&) override {}
};
