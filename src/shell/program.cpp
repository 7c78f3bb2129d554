#include "shell/program.h"

Program::Program(FrontEnd& frontEnd)
{
    console.pc = &pc;
    console.frontEnd = &frontEnd;
    console.errorStatus = &errorStatus;
    files.errorStatus = &errorStatus;
    setSeriesTitles(table);
}
