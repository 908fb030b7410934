#pragma once
// The program's heap backed by large pages where the system offers them.
//
// Each first touch of a fresh 4 KB page costs a trip into the kernel, and on
// some virtual machines a long one (about 10 microseconds here). Start-up and
// a large list touch a few thousand of them. Called first thing in main, this
// has the heap grow in one large step whose 2 MB-aligned parts the kernel may
// back with large pages: one trip per 2 MB instead of 512. The price: the heap
// keeps up to one step it no longer uses instead of handing it back at once.
// Nothing is done where it is not known to work
// (another C library, or a build whose memory checker replaces malloc).
namespace qv::platform {

void useLargePagesForHeap();

} // namespace qv::platform
