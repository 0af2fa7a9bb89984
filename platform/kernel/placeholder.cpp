// placeholder until the kernel lands
namespace kx { int kernelPlaceholder() { return 0; } }
