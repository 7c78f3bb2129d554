#include "shell/program.h"

Program::Program(FrontEnd& frontEnd)
{
    pc.speaker = &frontEnd;
    console.pc = &pc;
    console.frontEnd = &frontEnd;
    console.errorStatus = &errorStatus;
    files.errorStatus = &errorStatus;
    setSeriesTitles(table);
}
