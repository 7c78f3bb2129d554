/* pbond's start-up code in one place: the code the loader and the start run
   first (.init, and the calls into the shared libraries, .plt) goes before
   .text, whose front holds the functions of startup_functions.txt. Added to
   lld's own layout. */
SECTIONS
{
  .init : { KEEP(*(SORT_NONE(.init))) }
  .plt : { *(.plt) }
}
INSERT BEFORE .text;
