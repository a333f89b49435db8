/* A stand-in for the state's component: accepts "GOODPASS" for "Larchmere" and leaves a marker
   file (named by ROLLWERK_COMPONENT_MARKER) when it is loaded, so a test sees whether it ran. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

__attribute__((constructor)) static void loaded(void) {
    const char* marker = getenv("ROLLWERK_COMPONENT_MARKER");
    if (marker) {
        FILE* f = fopen(marker, "w");
        if (f) fclose(f);
    }
}

int OsbCheckSubmitPassword(const char* county, const char* password) {
    return strcmp(county, "Larchmere") == 0 && strcmp(password, "GOODPASS") == 0;
}
