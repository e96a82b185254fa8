// Compiled against one engine library with HH_REACH naming a header of a layer above it: the
// include must fail, which is what the layers tests check. Without HH_REACH it includes only the
// library's own header, so the probe itself is known to compile.
#ifdef HH_REACH
#include HH_REACH
#else
#include HH_OWN
#endif

int hhLayerProbe() {
  return 0;
}
