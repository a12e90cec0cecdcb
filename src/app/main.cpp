// Placeholder until the main window exists.
#include <cstdio>

int main()
{
    std::fputs("polychoric-bayes: the main window is not built yet.\n", stderr);
    return 1;
}
