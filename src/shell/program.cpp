#include "shell/program.h"

Program::Program(FrontEnd& frontEnd, Speaker* speaker)
{
    pc.speaker = speaker;
    console.pc = &pc;
    console.frontEnd = &frontEnd;
    console.errorStatus = &errorStatus;
    files.errorStatus = &errorStatus;
    setSeriesTitles(table);
}
