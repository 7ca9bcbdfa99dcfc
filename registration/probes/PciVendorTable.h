#pragma once
// The PCI vendor ids and names the chipset maker is found in: strictly
// ascending by id (four lower-case hexadecimal digits), names in UTF-8.
// Generated from registration/rows/PciVendors.tsv.
struct PciVendor {
    char id[8];
    const char* name;
};
extern const PciVendor PciVendorTable[];
extern const unsigned PciVendorCount;
