// The built-in palette catalogue. Looks store a row index, so the rows below are
// stored data: never reorder, insert or remove one. Colours run dark to light by
// luma, except the light-to-dark rows Frost, Paper Crease, Glasswork, Lumen,
// Prism Paper and Ink Dawn.
#include "model/Palette.h"

using namespace Qt::StringLiterals;

namespace {

// Builds the whole catalogue as a fresh vector, so the table is meant to be built once and kept by
// builtIn(), not called per lookup. A row's position is its identity: a saved look holds just the
// number, never the name or the colours. Renaming a row therefore leaves saved looks pointing at
// it, while editing its colours changes how each look that names it is drawn, unless that look
// carries non-empty custom colours. The number at the end of each row is a plain comment that
// nothing checks, so it has to be kept in step by hand.
std::vector<Palette> makeCatalogue() {
    // Each row is filled by position: name, colours, section. Name and section are both QString,
    // so swapping them would still compile. A {} section leaves the string empty, which marks rows
    // 0 to 11 as core; from row 12 on, rows of one section sit together, such as Metal in 12 to
    // 22. Keep two to five colours per row, since Look::uniforms() sends at most five and repeats
    // the last to fill the rest: Paper (row 8) sends a count of 2, then 0x1B1B1F once and 0xE9E4D8
    // four times. Look::random() also takes its levels from this count, so Paper gives 2.
    return {
        {u"Ember"_s, {0x0B0503, 0x5A0E02, 0xE0440E, 0xFFB347, 0xFFF1C9}, {}},  // 0
        {u"Tide"_s, {0x020816, 0x0B2A5B, 0x1F7AE0, 0x7FD4FF, 0xE9FBFF}, {}},  // 1
        {u"Dusk"_s, {0x0E0B26, 0x3C1E6E, 0xC2417A, 0xFF9E5E, 0xFFE3A3}, {}},  // 2
        {u"Bloom"_s, {0x14020F, 0x6B0F4E, 0xFF4FA3, 0xFFC2DD}, {}},  // 3
        {u"Acid"_s, {0x0A0A0A, 0x1D3B12, 0x7BD41F, 0xE8FF3A}, {}},  // 4
        {u"Mint"_s, {0x03140F, 0x0F4D3A, 0x3FD3A0, 0xD9FFEF}, {}},  // 5
        {u"Chrome"_s, {0x050507, 0x2A2D34, 0x8E96A3, 0xDDE3EA, 0xFFFFFF}, {}},  // 6
        {u"Mono"_s, {0x000000, 0x3A3A3A, 0x9A9A9A, 0xFFFFFF}, {}},  // 7
        {u"Paper"_s, {0x1B1B1F, 0xE9E4D8}, {}},  // 8
        {u"Pocket"_s, {0x0F380F, 0x306230, 0x8BAC0F, 0x9BBC0F}, {}},  // 9
        {u"Cobalt"_s, {0x000A2E, 0x0033CC, 0xF2F2F2}, {}},  // 10
        {u"Rust"_s, {0x120904, 0x7A2E0E, 0xC9A27E, 0xF3E9DC}, {}},  // 11
        {u"Gold"_s, {0x23150B, 0x6F460D, 0xB18F57, 0xF6CA4F, 0xFFF6DF}, u"Metal"_s},  // 12
        {u"Copper"_s, {0x2C100D, 0x6C1F16, 0x8B4929, 0xD67D4B, 0xFFD5B7}, u"Metal"_s},  // 13
        {u"Gunmetal"_s, {0x101526, 0x273743, 0x475A65, 0x719799, 0xB3C4CA}, u"Metal"_s},  // 14
        {u"Rose Gold"_s, {0x2C0E1B, 0x7D3E42, 0xC87B6B, 0xEEAD96, 0xFFE6DD}, u"Metal"_s},  // 15
        {u"Mercury"_s, {0x061616, 0x445C5D, 0x95A7AE, 0xF2F7FA}, u"Metal"_s},  // 16
        {u"Cobalt Melt"_s, {0x001C41, 0x005490, 0x00A7E1, 0x9DDEFF}, u"Metal"_s},  // 17
        {u"Frost"_s, {0xF5FCFE, 0x98ADC7, 0x7F99B9, 0x6880A0, 0x526A88}, u"Metal"_s},  // 18
        {u"Fuchsine"_s, {0x340C45, 0xA40089, 0xFF58A6, 0xFFB7C2}, u"Metal"_s},  // 19
        {u"Gilt"_s, {0x261909, 0x6F5740, 0x87632A, 0xC39951, 0xEFDF78}, u"Metal"_s},  // 20
        {u"Orchid"_s, {0x16184D, 0x6D4993, 0xB557B3, 0xECA1DB, 0xFFEEF7}, u"Metal"_s},  // 21
        {u"Verdigris"_s, {0x33180C, 0x524624, 0x3F8970, 0x6BC0AE, 0xC4EBDB}, u"Metal"_s},  // 22
        {u"Charcoal Satin"_s, {0x1C2B38, 0x504A54, 0x9E8786, 0xDECAB8}, u"Silk"_s},  // 23
        {u"Velvet Hour"_s, {0x28213A, 0x6F3774, 0xB3709F, 0xF2B0C5}, u"Silk"_s},  // 24
        {u"Garnet"_s, {0x3C0014, 0xA10033, 0xE94F53, 0xFA9C86}, u"Silk"_s},  // 25
        {u"Afterglow"_s, {0x320040, 0x8F0040, 0xD15336, 0xE4A542, 0xE8E796}, u"Silk"_s},  // 26
        {u"Glacier"_s, {0x002D4B, 0x00668A, 0x008898, 0x77CFD3, 0xDDF2EE}, u"Silk"_s},  // 27
        {u"Gold Leaf"_s, {0x583B17, 0x844D00, 0xB88D3E, 0xDABC60, 0xFEF4AC}, u"Silk"_s},  // 28
        {u"Jade"_s, {0x002A14, 0x076C4B, 0x61A181, 0xACDAB3}, u"Silk"_s},  // 29
        {u"Jade Silk"_s, {0x022F2F, 0x155F5B, 0x4F8469, 0x9FBD99, 0xDEEDC0}, u"Silk"_s},  // 30
        {u"Moonsilk"_s, {0x232136, 0x6E5A63, 0xBC9E98, 0xECE2C5}, u"Silk"_s},  // 31
        {u"Moss Silk"_s, {0x1E260A, 0x4B532B, 0x7D814C, 0xB0AE6F, 0xE4D994}, u"Silk"_s},  // 32
        {u"Regalia"_s, {0x14164E, 0x453092, 0x9E41A6, 0xDD9F46, 0xF7DB80}, u"Silk"_s},  // 33
        {u"Rose Silk"_s, {0x3E152D, 0x8F4162, 0xD18AA4, 0xFFA9B1, 0xFFE1E0}, u"Silk"_s},  // 34
        {u"Smolder"_s, {0x391217, 0x800020, 0x9F4700, 0xE57200, 0xFFA744}, u"Silk"_s},  // 35
        {u"Tidewater"_s, {0x002A3C, 0x00606C, 0x42918C, 0xA2BD9E, 0xECDCB3}, u"Silk"_s},  // 36
        {u"Ultra Silk"_s, {0x001759, 0x004FBB, 0x6F95FD, 0xC9D9FF}, u"Silk"_s},  // 37
        {u"Undertow"_s, {0x000C15, 0x003040, 0x105965, 0x2E8B98, 0x79BFBC}, u"Silk"_s},  // 38
        {u"Nightfold"_s, {0x001836, 0x364869, 0x40668E, 0x6284A0, 0xACC4D7}, u"Fold"_s},  // 39
        {u"Paper Crease"_s, {0xEEECE8, 0xD9DEFA, 0xA9B9FF, 0x6E8DFF, 0x1A1F4A}, u"Fold"_s},  // 40
        {u"Riptide"_s, {0x002A3A, 0x005E77, 0x0097A8, 0x2CB3A0, 0xA7EEDA}, u"Fold"_s},  // 41
        {u"Deepwater"_s, {0x000511, 0x00233C, 0x00486B, 0x007DA8, 0x54B0D7}, u"Fold"_s},  // 42
        {u"Indigo"_s, {0x211448, 0x4C3B7B, 0x6260BA, 0x8E94DC, 0xC0C4EE}, u"Fold"_s},  // 43
        {u"Malachite"_s, {0x001C19, 0x004636, 0x007B44, 0x51A164, 0xA9CA94}, u"Fold"_s},  // 44
        {u"Nocturne"_s, {0x191633, 0x41436C, 0x71779F, 0xA8B0C8}, u"Fold"_s},  // 45
        {u"Pewter"_s, {0x2E3D3D, 0x505E5E, 0x768682, 0x99AEA7, 0xCFDAD2}, u"Fold"_s},  // 46
        {u"Satin Ember"_s, {0x551B21, 0x993B43, 0xD16E4E, 0xE99A69, 0xFFD5B2}, u"Fold"_s},  // 47
        {u"Sea Glass"_s, {0x2B4449, 0x426F6A, 0x64988B, 0x93C3B1, 0xD6EEDC}, u"Fold"_s},  // 48
        {u"Undertone"_s, {0x44424B, 0x72686D, 0xAD9599, 0xECD4CA}, u"Fold"_s},  // 49
        {u"Verdure"_s, {0x0C2313, 0x1E4624, 0x456B38, 0x75935C, 0xCAE283}, u"Fold"_s},  // 50
        {u"Glasswork"_s, {0xEEF0F6, 0x9FB2FF, 0xB08CFF, 0x3552FF, 0x1A2A9E}, u"Threads"_s},  // 51
        {u"Petal Arc"_s, {0x180123, 0x8E3177, 0xFB89C3, 0xFFE1E2}, u"Threads"_s},  // 52
        {u"Refraction"_s, {0x0C1737, 0x4B4494, 0x0096A7, 0x87D170, 0xFDF099}, u"Threads"_s},  // 53
        {u"Afterhours"_s, {0x13172D, 0x3E3879, 0xB94AA0, 0xFF9E66}, u"Threads"_s},  // 54
        {u"Aqua Thread"_s, {0x001316, 0x004444, 0x008E8F, 0x1BBF9C, 0x9EF2C9}, u"Threads"_s},  // 55
        {u"Chroma Arc"_s, {0x13123A, 0x6430B1, 0xF43E74, 0x61ECE3}, u"Threads"_s},  // 56
        {u"Gold Thread"_s, {0x331E0F, 0x8B5800, 0xC59B00, 0xE5E046}, u"Threads"_s},  // 57
        {u"Green Thread"_s, {0x000804, 0x006B2B, 0x67BF00, 0xE7E8AB}, u"Threads"_s},  // 58
        {u"Lumen"_s, {0xF5F2EC, 0xF8D4DA, 0xCB74C1, 0x965DEA}, u"Threads"_s},  // 59
        {u"Moon Thread"_s, {0x1A0F2D, 0x38577C, 0x77A9C2, 0xD1F2FA}, u"Threads"_s},  // 60
        {u"Prism Paper"_s, {0xF5F3F1, 0xECE5EA, 0xBB9DA0, 0x2B9BEE}, u"Threads"_s},  // 61
        {u"Rose Thread"_s, {0x270025, 0x78003A, 0xCE3384, 0xEA8793, 0xFFECEB}, u"Threads"_s},  // 62
        {u"Slick"_s, {0x111220, 0x383268, 0x007477, 0xD080C7, 0xE6DA6B}, u"Threads"_s},  // 63
        {u"Solar Thread"_s, {0x3F0010, 0x9C040C, 0xD85B00, 0xF3B836, 0xFFFDFB}, u"Threads"_s},  // 64
        {u"Vesper"_s, {0x00122C, 0x232F5B, 0x754E80, 0xD18495, 0xFFE0C4}, u"Threads"_s},  // 65
        {u"Nova"_s, {0x0D0817, 0x2E1E68, 0x8C39A7, 0xEB96CC, 0xFFF5E9}, u"Beams"_s},  // 66
        {u"Spotlight"_s, {0x0B0603, 0x382825, 0xA48469, 0xFFF6F0}, u"Beams"_s},  // 67
        {u"Projector"_s, {0x001519, 0x003148, 0x096176, 0x779FB5, 0xE2F4FF}, u"Beams"_s},  // 68
        {u"Comet"_s, {0x000208, 0x003D67, 0x0098C6, 0xD1F8EA}, u"Beams"_s},  // 69
        {u"Flood"_s, {0x130F09, 0x33332C, 0x666353, 0xC3CAA2, 0xF8FBE7}, u"Beams"_s},  // 70
        {u"Cathedral"_s, {0x130C19, 0x3B264B, 0x774874, 0xD3A84F, 0xFEF1C1}, u"Beams"_s},  // 71
        {u"Emerald Beam"_s, {0x000402, 0x00351F, 0x007159, 0x10C587, 0xA4FCCC}, u"Beams"_s},  // 72
        {u"Footlight"_s, {0x0E0100, 0x531300, 0x885A00, 0xCC8500, 0xFFEBAF}, u"Beams"_s},  // 73
        {u"Hologram"_s, {0x000C1A, 0x003A48, 0x00747A, 0x00C5C3, 0xF1E3FF}, u"Beams"_s},  // 74
        {u"House Lights"_s, {0x190100, 0x4A031A, 0x852F12, 0xD1883C, 0xFFEBCC}, u"Beams"_s},  // 75
        {u"Laser Green"_s, {0x010200, 0x0F2000, 0x3E8F04, 0xEBF4AB}, u"Beams"_s},  // 76
        {u"Lighthouse"_s, {0x050B19, 0x122D41, 0x375A78, 0xC6BF53, 0xFCFCD6}, u"Beams"_s},  // 77
        {u"Nave"_s, {0x00020A, 0x252634, 0x63506B, 0xDEA788, 0xFFF1E7}, u"Beams"_s},  // 78
        {u"Nimbus"_s, {0x0F0E18, 0x3E4763, 0x86A1BF, 0xF3F9FF}, u"Beams"_s},  // 79
        {u"Searchlight"_s, {0x01010C, 0x181F34, 0x374160, 0x58899F, 0xFBFEFF}, u"Beams"_s},  // 80
        {u"Signal"_s, {0x080000, 0x780F18, 0xEF4731, 0xFFDCC1}, u"Beams"_s},  // 81
        {u"Smoke"_s, {0x0B1112, 0x353B3D, 0x545D5E, 0x879693, 0xCDC3BA}, u"Beams"_s},  // 82
        {u"Stage Left"_s, {0x0D1122, 0x482776, 0xDC1A9C, 0xFFD8E8}, u"Beams"_s},  // 83
        {u"Stagelight"_s, {0x150515, 0x530B47, 0x92275F, 0xFF6965, 0xFFD6A7}, u"Beams"_s},  // 84
        {u"Ultrabeam"_s, {0x030011, 0x003689, 0x5C7BFF, 0xECEDFF}, u"Beams"_s},  // 85
        {u"Spectral Sea"_s, {0x000A17, 0x002F3C, 0x006467, 0x64AA4F, 0xFBE8A3}, u"Exposure"_s},  // 86
        {u"Film Blue"_s, {0x002743, 0x004F66, 0x316F8E, 0x6CA5B7, 0xB6D6DF}, u"Exposure"_s},  // 87
        {u"Cyan Drift"_s, {0x000203, 0x00505D, 0x008A94, 0x0AC8CA, 0x9EF9F1}, u"Exposure"_s},  // 88
        {u"Static Sunset"_s, {0x110B37, 0x7E2664, 0xC81F4A, 0xFB8430, 0xFFE17B}, u"Exposure"_s},  // 89
        {u"Absinthe"_s, {0x001704, 0x005C14, 0x4D8924, 0xB3AE25, 0xD3E979}, u"Exposure"_s},  // 90
        {u"Ash Trail"_s, {0x2B1711, 0x544B43, 0x767565, 0xAA9B93, 0xD8C6AA}, u"Exposure"_s},  // 91
        {u"Darkroom"_s, {0x26060A, 0x5F0219, 0x95192D, 0xC1462F, 0xF59171}, u"Exposure"_s},  // 92
        {u"Gold Trail"_s, {0x2D0E00, 0x6F2C02, 0xA86104, 0xD0A131, 0xE0C975}, u"Exposure"_s},  // 93
        {u"Graphite"_s, {0x000204, 0x242A2E, 0x465058, 0x656F78, 0xB1BBC4}, u"Exposure"_s},  // 94
        {u"Jade Trail"_s, {0x001D1C, 0x00524A, 0x00816B, 0x73A89A, 0x96E1D1}, u"Exposure"_s},  // 95
        {u"Nebula"_s, {0x16193C, 0x472872, 0xA93386, 0xF66E8C, 0xFFD9C9}, u"Exposure"_s},  // 96
        {u"Neon Orchid"_s, {0x001B3F, 0x003CAE, 0x8756F5, 0xDE89FF, 0xFFD6F9}, u"Exposure"_s},  // 97
        {u"Overgrowth"_s, {0x061D00, 0x1D420A, 0x4B6F16, 0x899F30, 0xF1D800}, u"Exposure"_s},  // 98
        {u"Red Shift"_s, {0x141933, 0x781B35, 0xD8053D, 0xFB7F51, 0xFFD4B8}, u"Exposure"_s},  // 99
        {u"Spectral Rose"_s, {0x0F204A, 0x67276D, 0xBC3D77, 0xFF8783, 0xFFDEAE}, u"Exposure"_s},  // 100
        {u"Spectral Rust"_s, {0x001A27, 0x52315B, 0xB74B38, 0xE48B40, 0xF4DB90}, u"Exposure"_s},  // 101
        {u"Spectral Violet"_s, {0x0F1142, 0x003C97, 0xAA5AA2, 0x13C0E7, 0xACF6E7}, u"Exposure"_s},  // 102
        {u"Tangerine"_s, {0x3F0400, 0x8D1700, 0xB16300, 0xFF942A, 0xFFD9A7}, u"Exposure"_s},  // 103
        {u"Toxic"_s, {0x1A0D28, 0x532760, 0x3C7B13, 0x79C41F, 0xE8F868}, u"Exposure"_s},  // 104
        {u"Ultra Trail"_s, {0x18033F, 0x0034AD, 0x0082D7, 0x36ADFF, 0xD3F1FF}, u"Exposure"_s},  // 105
        {u"Ice Curtain"_s, {0x001022, 0x005270, 0x0590BA, 0x61B7C2, 0xBFF8F3}, u"Curtain"_s},  // 106
        {u"Kiruna"_s, {0x011529, 0x004040, 0x007D41, 0x41C94F, 0xC6F78F}, u"Curtain"_s},  // 107
        {u"Polar"_s, {0x001028, 0x003857, 0x006B6D, 0x3DB086, 0xBEEEC8}, u"Curtain"_s},  // 108
        {u"Solar Wind"_s, {0x130F2D, 0x511E61, 0xA3336E, 0x37B668, 0xCFF3B2}, u"Curtain"_s},  // 109
        {u"Lofoten"_s, {0x001D33, 0x004A67, 0x218281, 0x86BA91, 0xDCF09A}, u"Curtain"_s},  // 110
        {u"Nunavut"_s, {0x08112F, 0x262F6B, 0x4D5FA7, 0x00B690, 0xC0F3E1}, u"Curtain"_s},  // 111
        {u"Tromsø"_s, {0x070309, 0x19402E, 0x41654F, 0x758F78, 0x94AC91}, u"Curtain"_s},  // 112
        {u"Hearth"_s, {0x251211, 0x6A3229, 0xB96D4F, 0xF8AF5F, 0xFFDEA2}, u"Dawn"_s},  // 113
        {u"Amethyst"_s, {0x151E46, 0x473A74, 0xA789CD, 0xF4DBF0}, u"Dawn"_s},  // 114
        {u"Ash Dawn"_s, {0x12151C, 0x454251, 0x8F717E, 0xF1A1A0, 0xFCDFBE}, u"Dawn"_s},  // 115
        {u"Goldrise"_s, {0x091731, 0x7A3B5A, 0xE29538, 0xFFF0C2}, u"Dawn"_s},  // 116
        {u"Green Dawn"_s, {0x091F27, 0x204044, 0x4B7052, 0xA4AB71, 0xF5E9B4}, u"Dawn"_s},  // 117
        {u"Lilac Dawn"_s, {0x0E1F3B, 0x605886, 0xC99EC3, 0xFFE9E4}, u"Dawn"_s},  // 118
        {u"Lime Rise"_s, {0x012012, 0x2A4313, 0x578D1C, 0xB5CF55, 0xFFFEF7}, u"Dawn"_s},  // 119
        {u"Mintrise"_s, {0x001E28, 0x167264, 0x64D3B1, 0xF3F9E4}, u"Dawn"_s},  // 120
        {u"Moonrise"_s, {0x0F1422, 0x2D3A59, 0x697784, 0xFADBC5}, u"Dawn"_s},  // 121
        {u"Red Giant"_s, {0x090001, 0x711715, 0xC74420, 0xFF873C, 0xFDC058}, u"Dawn"_s},  // 122
        {u"Riverlight"_s, {0x041623, 0x22547A, 0x76A7AB, 0xE9F3D5}, u"Dawn"_s},  // 123
        {u"Lunar"_s, {0x120D12, 0x3F3239, 0x756864, 0xBD9891, 0xDFE5D0}, u"Planet"_s},  // 124
        {u"Ice Giant"_s, {0x00171D, 0x003847, 0x007084, 0x25B6C7, 0xB8EFDC}, u"Planet"_s},  // 125
        {u"Earthshine"_s, {0x050E1D, 0x003353, 0x006D81, 0x92A16F, 0xEFE7D9}, u"Planet"_s},  // 126
        {u"Europa"_s, {0x2C2925, 0x6F4D40, 0x9F7D61, 0xD0BFB2, 0xE4F0F0}, u"Planet"_s},  // 127
        {u"Low Orbit"_s, {0x000F22, 0x343055, 0x2F6BA4, 0x3CA6C0, 0xE7ECF3}, u"Planet"_s},  // 128
        {u"Aquarius"_s, {0x001636, 0x004E69, 0x00A9BD, 0xFBFEFF}, u"Planet"_s},  // 129
        {u"Callisto"_s, {0x171006, 0x594639, 0x918063, 0xCFC9AF}, u"Planet"_s},  // 130
        {u"Crescent"_s, {0x070A1A, 0x273142, 0x8A8775, 0xE7E8BD}, u"Planet"_s},  // 131
        {u"Dione"_s, {0x0E1517, 0x2F3E43, 0x907C7D, 0xF3D8D8}, u"Planet"_s},  // 132
        {u"Greenshine"_s, {0x000202, 0x225143, 0x63A561, 0xE7F8B9}, u"Planet"_s},  // 133
        {u"Io"_s, {0x110600, 0x764321, 0xA7A100, 0xE3EC69}, u"Planet"_s},  // 134
        {u"Vellicor"_s, {0x06000B, 0x492255, 0xB36985, 0xFFC9C3}, u"Planet"_s},  // 135
        {u"Limelight"_s, {0x101502, 0x4A4919, 0xA9B428, 0xFFF3D6}, u"Planet"_s},  // 136
        {u"Nereid"_s, {0x001C2B, 0x00494E, 0x648A87, 0xD8E7D7}, u"Planet"_s},  // 137
        {u"Rosette"_s, {0x211026, 0x5A0B46, 0xAE3B5F, 0xDC6B80, 0xFFCCBE}, u"Planet"_s},  // 138
        {u"Titan"_s, {0x050301, 0x927B49, 0xF2D17A}, u"Planet"_s},  // 139
        {u"Triton"_s, {0x141119, 0x4A3C4C, 0x9B8390, 0xFFE9E8}, u"Planet"_s},  // 140
        {u"Venus"_s, {0x0B0400, 0x71502F, 0xC1B891, 0xFFFDFA}, u"Planet"_s},  // 141
        {u"Verdant"_s, {0x020403, 0x6F8440, 0xB5D94D}, u"Planet"_s},  // 142
        {u"Corona"_s, {0x200900, 0x441C00, 0x713F00, 0xC59B3E, 0xFFF7E4}, u"Halo"_s},  // 143
        {u"Blue Hour"_s, {0x2D2643, 0x454575, 0x6570A5, 0x849EC6, 0xE0CFB7}, u"Halo"_s},  // 144
        {u"Solstice"_s, {0x3A1A2B, 0x963B3B, 0xE17237, 0xFFB74E, 0xFEEE8F}, u"Halo"_s},  // 145
        {u"Iris"_s, {0x0F0D36, 0x26297E, 0x6C51B8, 0xAE8DD2, 0xFFE88A}, u"Halo"_s},  // 146
        {u"Orrady"_s, {0x3E030C, 0x7D0019, 0xC64000, 0xE07F00, 0xFFE8D2}, u"Halo"_s},  // 147
        {u"Blue Corona"_s, {0x0C002A, 0x00305A, 0x006C99, 0x00B5FB, 0xF0F9FF}, u"Halo"_s},  // 148
        {u"CGA Sunset"_s, {0x000000, 0x00186B, 0xA000A1, 0xF06D5C, 0xFFF5BC}, u"Halo"_s},  // 149
        {u"Chromosphere"_s, {0x250513, 0x6E002E, 0xA40031, 0xFF6A74, 0xFFDAD2}, u"Halo"_s},  // 150
        {u"Glacier Eclipse"_s, {0x000204, 0x002E3A, 0x497B85, 0x84B7BA, 0xEFFEFD}, u"Halo"_s},  // 151
        {u"Green Flash"_s, {0x1B0902, 0x5D2B1A, 0xA55A14, 0x5EBA54, 0xD7F8B6}, u"Halo"_s},  // 152
        {u"Jade Eclipse"_s, {0x000F0C, 0x003029, 0x005E3C, 0x61B192, 0xEEFFE7}, u"Halo"_s},  // 153
        {u"Low Green"_s, {0x001206, 0x203423, 0x40593A, 0x678052, 0x95A86B}, u"Halo"_s},  // 154
        {u"Obsidian Sun"_s, {0x08070B, 0x2D252F, 0x8D3B37, 0xF36E37, 0xFFDEAE}, u"Halo"_s},  // 155
        {u"Penumbra"_s, {0x000208, 0x262B3B, 0x505672, 0x918CA5, 0xD3C8D6}, u"Halo"_s},  // 156
        {u"Solar Flare"_s, {0x0A0000, 0x78081E, 0xC4482A, 0xE89B5E, 0xFFFDFC}, u"Halo"_s},  // 157
        {u"Totality"_s, {0x01090B, 0x26303F, 0x68A0B7, 0xFFF2EA}, u"Halo"_s},  // 158
        {u"Violet Corona"_s, {0x13042A, 0x35126A, 0x7A3AA5, 0xC584D8, 0xFFEFFF}, u"Halo"_s},  // 159
        {u"Aperture"_s, {0x05070C, 0x162B35, 0x486F6F, 0xBFAC92, 0xEDE1D2}, u"Halo"_s},  // 160
        {u"Ascent"_s, {0x05030B, 0x3E2F80, 0x443789}, u"Halo"_s},  // 161
        {u"Dispersion"_s, {0x120F2F, 0x4843A1, 0x00A29B, 0xFDEA5B}, u"Halo"_s},  // 162
        {u"Emerald Ring"_s, {0x011D0E, 0x00422A, 0x007A50, 0x65BE76, 0xFAFFF9}, u"Halo"_s},  // 163
        {u"Firewheel"_s, {0x26000C, 0xA10D2C, 0xFF7A6C, 0xFFFBF6}, u"Halo"_s},  // 164
        {u"Gold Ring"_s, {0x060200, 0x633C00, 0xDDA11A, 0xFFF3CD}, u"Halo"_s},  // 165
        {u"Lagoon Ring"_s, {0x000F1A, 0x004944, 0x00AB9E, 0xD1FCFC}, u"Halo"_s},  // 166
        {u"Lumina"_s, {0x232228, 0x575567, 0xBDB6D2, 0xFBFAF0}, u"Halo"_s},  // 167
        {u"Ochre Void"_s, {0x20150E, 0x3C2000, 0x7B4D07, 0xB68945, 0xD6B166}, u"Halo"_s},  // 168
        {u"Oculus"_s, {0x000206, 0x00344C, 0x006780, 0xB48C50, 0xF3E2AD}, u"Halo"_s},  // 169
        {u"Orbital"_s, {0x170C15, 0x62354E, 0xDB88A3, 0xFDECE3}, u"Halo"_s},  // 170
        {u"Pupil"_s, {0x0A0705, 0x311F19, 0x643F2A, 0xA77733, 0xF6D9AB}, u"Halo"_s},  // 171
        {u"Sapphire Ring"_s, {0x000619, 0x003A6A, 0x006CBD, 0x57A6FF, 0xC8DEFF}, u"Halo"_s},  // 172
        {u"Ultraviolet"_s, {0x050211, 0x42148C, 0x4C1F97}, u"Halo"_s},  // 173
        {u"Wormhole"_s, {0x07001B, 0x251B57, 0x653C9F, 0x2AA7CB, 0xD7F6F3}, u"Halo"_s},  // 174
        {u"Ember Orbit"_s, {0x1E0C1F, 0x611D22, 0xAC3E32, 0xE18C4F, 0xFDD799}, u"Orbit"_s},  // 175
        {u"Cobalt Orbit"_s, {0x00051B, 0x232378, 0x5952CC, 0xC0DDFE}, u"Orbit"_s},  // 176
        {u"Fog Lamp"_s, {0x141B1E, 0x363F44, 0x5D6A6F, 0xBEA471, 0xFCE89B}, u"Orbit"_s},  // 177
        {u"Night Drive"_s, {0x020B26, 0x431F67, 0x8E2A7B, 0xF10065, 0xFFC07E}, u"Orbit"_s},  // 178
        {u"Night Shift"_s, {0x0F101E, 0x40354C, 0xA5693C, 0xFFC96E}, u"Orbit"_s},  // 179
        {u"Pinhole"_s, {0x040107, 0x2B2630, 0x564A51, 0x938772, 0xFCFFF3}, u"Orbit"_s},  // 180
        {u"Silver Nitrate"_s, {0x2E222A, 0x645457, 0xA49591, 0xC5BFB2, 0xFAFCF3}, u"Orbit"_s},  // 181
        {u"Tangerine Orbit"_s, {0x001127, 0x003350, 0xC93622, 0xFF8D4F, 0xFFE3CA}, u"Orbit"_s},  // 182
        {u"Ultramarine"_s, {0x0E0020, 0x002CA3, 0x6856F7, 0xAB96FF, 0xD7DAFF}, u"Orbit"_s},  // 183
        {u"Vesta"_s, {0x261C19, 0x5E453F, 0x8F7266, 0xC5A591, 0xF1D8C3}, u"Orbit"_s},  // 184
        {u"Greenhouse"_s, {0x0C231D, 0x1D5934, 0x84A759, 0xFAEFC6}, u"Tiles"_s},  // 185
        {u"Lantern"_s, {0x331318, 0x842937, 0xCC4E44, 0xFC5200, 0xFFE6CC}, u"Tiles"_s},  // 186
        {u"Bloomgrid"_s, {0x521F42, 0x8B2357, 0xD15267, 0xF29B94, 0xFDE2CD}, u"Tiles"_s},  // 187
        {u"Canopy"_s, {0x122917, 0x37401A, 0x5B6426, 0x969143, 0xE6BA6C}, u"Tiles"_s},  // 188
        {u"Chlorophyll"_s, {0x003517, 0x276714, 0x389006, 0x74BF58, 0xD0F05B}, u"Tiles"_s},  // 189
        {u"Cinder Grid"_s, {0x211A19, 0x4E322F, 0x845144, 0xC37957, 0xF8B27D}, u"Tiles"_s},  // 190
        {u"Dusk Grid"_s, {0x0E1F36, 0x513B66, 0xA56990, 0xCD8887, 0xFFCDB3}, u"Tiles"_s},  // 191
        {u"Ember Grid"_s, {0x380820, 0x72001A, 0xBA0317, 0xEC521E, 0xFF9E62}, u"Tiles"_s},  // 192
        {u"Ember Pane"_s, {0x540001, 0x93001E, 0xD23B2D, 0xFB825B, 0xFFCCB0}, u"Tiles"_s},  // 193
        {u"Fern"_s, {0x283D30, 0x2C633C, 0x529153, 0x83B575, 0xC5E899}, u"Tiles"_s},  // 194
        {u"Frostpane"_s, {0x0C2836, 0x33556E, 0x5F8DA3, 0x9AC1D1, 0xE5F8FF}, u"Tiles"_s},  // 195
        {u"Green Room"_s, {0x1A2221, 0x33513D, 0x4E8C7B, 0x80AE8A, 0xDAE7DB}, u"Tiles"_s},  // 196
        {u"Icefall"_s, {0x293E5F, 0x437AAB, 0x65B0E1, 0x9ADBFE, 0xE3F7FF}, u"Tiles"_s},  // 197
        {u"Ingot"_s, {0x2D210D, 0x725F24, 0x987C31, 0xBCAD6D, 0xEBEEB5}, u"Tiles"_s},  // 198
        {u"Lagoon Grid"_s, {0x002A30, 0x00585F, 0x008E85, 0x00C9BF, 0xCDE8DC}, u"Tiles"_s},  // 199
        {u"Lichen"_s, {0x1A1E16, 0x4E5244, 0x767A63, 0xACAD90, 0xE7E4C2}, u"Tiles"_s},  // 200
        {u"Mosaic"_s, {0x13243F, 0x004880, 0xBC462E, 0xDAA130, 0xF4E7D1}, u"Tiles"_s},  // 201
        {u"Night Pool"_s, {0x041031, 0x003851, 0x005D6E, 0x00AAA5, 0x8FEDE7}, u"Tiles"_s},  // 202
        {u"Nightglass"_s, {0x151A36, 0x36316E, 0x485AA2, 0x0097C1, 0x99E4E9}, u"Tiles"_s},  // 203
        {u"Peridot"_s, {0x0F1D00, 0x354400, 0x6D8D13, 0xA3CD21, 0xF8F366}, u"Tiles"_s},  // 204
        {u"Quartz"_s, {0x2E2530, 0x685162, 0xA78D9C, 0xD0B9C0, 0xFFF4F5}, u"Tiles"_s},  // 205
        {u"Ruby Block"_s, {0x3F0021, 0x900055, 0xCF2963, 0xFF6D90, 0xFFB3B4}, u"Tiles"_s},  // 206
        {u"Stained"_s, {0x151839, 0x38368E, 0xC52B2E, 0x41A355, 0xFAC53A}, u"Tiles"_s},  // 207
        {u"Coldlight"_s, {0x00191B, 0x26454F, 0x637B7B, 0x7EC5B4, 0xD7F8EB}, u"Ribbon"_s},  // 208
        {u"Kiln"_s, {0x351914, 0x764840, 0xA74E34, 0xC2976F, 0xE9E7D8}, u"Ribbon"_s},  // 209
        {u"Cobalt Rise"_s, {0x000934, 0x002A6A, 0x005DB2, 0x88AEE3, 0xFFF2DD}, u"Ribbon"_s},  // 210
        {u"Afterimage"_s, {0x021426, 0x3A2A66, 0x007667, 0xE68952, 0xFAEDCF}, u"Ribbon"_s},  // 211
        {u"Bitfield"_s, {0x020202, 0x202977, 0x0086C3, 0xD9F2FE}, u"Ribbon"_s},  // 212
        {u"Brass"_s, {0x1F1000, 0x453D10, 0x6E6718, 0xB1A252, 0xF2E99E}, u"Ribbon"_s},  // 213
        {u"Ink Dawn"_s, {0xE4E2DC, 0xCB3E68, 0x0C0C21}, u"Ribbon"_s},  // 214
        {u"Lowres Dawn"_s, {0x14174D, 0x522D68, 0xCB2E9C, 0xE99655, 0xFFF8E6}, u"Ribbon"_s},  // 215
        {u"Magenta Bit"_s, {0x1D051B, 0x5C0058, 0xAB00A3, 0xD471FF, 0xFFD6F9}, u"Ribbon"_s},  // 216
        {u"Pixel Moon"_s, {0x0B132F, 0x30406C, 0x979CB4, 0xF8F3D8}, u"Ribbon"_s},  // 217
        {u"Scanline"_s, {0x140800, 0x663616, 0x964A00, 0xF79D2F, 0xFFD964}, u"Ribbon"_s},  // 218
        {u"Signal Green"_s, {0x000C00, 0x215000, 0x00A11A, 0xDCFAD5}, u"Ribbon"_s},  // 219
        {u"Terminal"_s, {0x000301, 0x00220F, 0x00512A, 0x00994F, 0x54FA84}, u"Ribbon"_s},  // 220
        {u"Tideline"_s, {0x001F23, 0x105656, 0x72AB97, 0xFFEEE3}, u"Ribbon"_s},  // 221
    };
}

}  // namespace

// Hands out the one shared catalogue by const reference. Callers may hold on to references into
// it, to a row or to a row's hex, because the vector is never changed after it is built and lives
// until the program's static objects are destroyed. Look::uniforms() relies on this when it binds
// a reference to the colours of a row instead of copying them. A copy of the returned vector would
// duplicate all 222 rows, so bind the result to a reference.
const std::vector<Palette>& Palette::builtIn() {
    // A local static is built on the first call and reused by later ones. The language makes that
    // first build happen once even when several threads arrive together, and the vector is only
    // read afterwards, so readers need no lock. Being local also means that a static object in
    // another source file can ask for a palette during start-up and still find the table filled,
    // which a namespace-level vector would not guarantee.
    static const std::vector<Palette> catalogue = makeCatalogue();
    return catalogue;
}

// Turns any 64-bit index into a valid row, so callers need no range check. This matters because
// Look::palette is not clamped in memory: reading JSON raises a negative value to 0 but sets no
// upper limit, and code can assign any number. For example, 221 gives Tideline, 222 wraps to Ember
// and 500 gives 500 - 2 * 222 = 56, Chroma Arc. Adding a row at the end keeps 0 to 221 as they are
// but changes the divisor, so stored indices outside that range would then land on other rows.
const Palette& Palette::row(int64_t index) {
    // Euclidean remainder: negative indices wrap from the end.
    int64_t wrapped = index % builtInCount;
    // C++ division truncates towards zero, so the remainder takes the sign of the index and lies
    // between -221 and 221. One addition of 222 is enough to bring a negative one into 0 to 221:
    // -1 becomes 221, and -223 leaves -1 and also becomes 221. An exact negative multiple such as
    // -222 leaves 0 and must skip the addition, or it would give 222, one past the last row. The
    // order matters too: adding before taking the remainder would not bring large negative indices
    // into range.
    if (wrapped < 0)
        wrapped += builtInCount;
    // The subscript does no bounds check, so this rests on two things: wrapped lies in 0 to
    // builtInCount - 1 by now, and the table holds exactly builtInCount rows. The constant is
    // written separately from the table, so the two must change together; with fewer rows than the
    // constant says, the highest indices would read past the end, and with more, the extra rows
    // could not be reached from here. The cast to an unsigned size comes last because a negative
    // value converted earlier would turn into a huge position.
    return builtIn()[static_cast<size_t>(wrapped)];
}
