/*
 * Points the console and the file channel at one shared status byte, then sets the titles and
 * document folders.
 */
#include "shell/program.h"

#include "viewer/document_files.h"

Program::Program(FrontEnd& frontEnd, Speaker* speaker)
{
    pc.speaker = speaker;
    console.pc = &pc;
    console.frontEnd = &frontEnd;
    console.errorStatus = &errorStatus;
    files.errorStatus = &errorStatus;
    setSeriesTitles(table);
    viewer.documentFolders = resolveDocumentFolders();
}
