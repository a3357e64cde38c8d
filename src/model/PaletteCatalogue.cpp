// The built-in palette catalogue. Looks store a row index, so the rows below are
// stored data: never reorder, insert or remove one. Colours run dark to light by
// luma, except the light-to-dark rows Frost, Paper Crease, Glasswork, Lumen,
// Prism Paper and Ink Dawn.
#include "model/Palette.h"

using namespace Qt::StringLiterals;

namespace {

std::vector<Palette> makeCatalogue() {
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
        {u"Gold"_s, {0x140B02, 0x5C3A0A, 0xB07D1E, 0xE8C04A, 0xFFF4C2}, u"Metal"_s},  // 12
        {u"Copper"_s, {0x120604, 0x4F1C0C, 0xA24A22, 0xE08A55, 0xFFD9BF}, u"Metal"_s},  // 13
        {u"Gunmetal"_s, {0x08090B, 0x262A30, 0x4E555E, 0x8A939E, 0xEEF2F6}, u"Metal"_s},  // 14
        {u"Rose Gold"_s, {0x140808, 0x5A2B2B, 0xA8655F, 0xE3A796, 0xFFE6DC}, u"Metal"_s},  // 15
        {u"Mercury"_s, {0x0A0B0D, 0x4A4F57, 0xA7AEB8, 0xF4F7FA}, u"Metal"_s},  // 16
        {u"Cobalt Melt"_s, {0x02061A, 0x0E2A8A, 0x4C7BFF, 0xDCE6FF}, u"Metal"_s},  // 17
        {u"Frost"_s, {0xF5FCFE, 0x98ADC7, 0x7F99B9, 0x6880A0, 0x526A88}, u"Metal"_s},  // 18
        {u"Fuchsine"_s, {0x14020E, 0x6E0A4A, 0xE0309A, 0xFFC6EA}, u"Metal"_s},  // 19
        {u"Gilt"_s, {0x100A06, 0x3E2A14, 0x7E5F2C, 0xC49A48, 0xF6E2A0}, u"Metal"_s},  // 20
        {u"Orchid"_s, {0x0E0614, 0x4A1E5C, 0x9250A8, 0xD296D8, 0xFBE3F7}, u"Metal"_s},  // 21
        {u"Verdigris"_s, {0x0C0A08, 0x4A3424, 0x3D7F6C, 0x74BDA3, 0xCDEEDF}, u"Metal"_s},  // 22
        {u"Charcoal Satin"_s, {0x0A0A0C, 0x2E2F35, 0x6B6D76, 0xC4C6CE}, u"Silk"_s},  // 23
        {u"Velvet Hour"_s, {0x0C0614, 0x35184F, 0x7A3F8E, 0xD9A7D6}, u"Silk"_s},  // 24
        {u"Garnet"_s, {0x100306, 0x520E1C, 0xA3243A, 0xF08A96}, u"Silk"_s},  // 25
        {u"Afterglow"_s, {0x110814, 0x4A1838, 0xA8384A, 0xF08A5A, 0xFFD9A8}, u"Silk"_s},  // 26
        {u"Glacier"_s, {0x04101A, 0x12405E, 0x3A86A8, 0x8CCFE0, 0xE6F8FC}, u"Silk"_s},  // 27
        {u"Gold Leaf"_s, {0x0E0B04, 0x4A3F12, 0x9C8730, 0xDCC562, 0xFBF3C4}, u"Silk"_s},  // 28
        {u"Jade"_s, {0x04120C, 0x145238, 0x3FA37A, 0xB8EBD0}, u"Silk"_s},  // 29
        {u"Jade Silk"_s, {0x031009, 0x0F3A28, 0x2A7557, 0x62B08E, 0xC4EBD8}, u"Silk"_s},  // 30
        {u"Moonsilk"_s, {0x0A0C14, 0x3A3F55, 0x9099B5, 0xEEF0F8}, u"Silk"_s},  // 31
        {u"Moss Silk"_s, {0x0A0D05, 0x2A3612, 0x566A26, 0x94A850, 0xDCE5A8}, u"Silk"_s},  // 32
        {u"Regalia"_s, {0x0C0418, 0x3A1466, 0x7A2FA8, 0xC9923A, 0xF6DE8A}, u"Silk"_s},  // 33
        {u"Rose Silk"_s, {0x140609, 0x5A2030, 0xB05A70, 0xE8A0B0, 0xFFE4EA}, u"Silk"_s},  // 34
        {u"Smolder"_s, {0x0A0605, 0x3A1408, 0x8A2A0C, 0xD8621E, 0xFFB070}, u"Silk"_s},  // 35
        {u"Tidewater"_s, {0x041014, 0x0E3A44, 0x2A7A80, 0x6EBAB4, 0xD2F0E8}, u"Silk"_s},  // 36
        {u"Ultra Silk"_s, {0x04051C, 0x1A1F8A, 0x5A6CFF, 0xD6DCFF}, u"Silk"_s},  // 37
        {u"Undertow"_s, {0x02080E, 0x0A2636, 0x1A4F66, 0x3F8A9C, 0x9CD4DA}, u"Silk"_s},  // 38
        {u"Nightfold"_s, {0x05060E, 0x141A33, 0x2D3A66, 0x5A70A8, 0xB0C0E8}, u"Fold"_s},  // 39
        {u"Paper Crease"_s, {0xEEECE8, 0xD9DEFA, 0xA9B9FF, 0x6E8DFF, 0x1A1F4A}, u"Fold"_s},  // 40
        {u"Riptide"_s, {0x020C14, 0x063A55, 0x0A7A99, 0x3CC2D0, 0xC6F6F0}, u"Fold"_s},  // 41
        {u"Deepwater"_s, {0x01040C, 0x07213F, 0x0A3A70, 0x1E6EAA, 0x6EB4E0}, u"Fold"_s},  // 42
        {u"Indigo"_s, {0x04041A, 0x16185A, 0x2F3896, 0x6470CC, 0xBCC2F2}, u"Fold"_s},  // 43
        {u"Malachite"_s, {0x02100A, 0x0A3F26, 0x17774A, 0x3FB57A, 0xA8F0C8}, u"Fold"_s},  // 44
        {u"Nocturne"_s, {0x06050F, 0x231C42, 0x574C8A, 0xB0A8D8}, u"Fold"_s},  // 45
        {u"Pewter"_s, {0x0A0C0C, 0x2C3434, 0x5A6664, 0x929E9A, 0xD2DAD6}, u"Fold"_s},  // 46
        {u"Satin Ember"_s, {0x120607, 0x4E1A16, 0xA03A2C, 0xE8805A, 0xFFD2B8}, u"Fold"_s},  // 47
        {u"Sea Glass"_s, {0x060C0B, 0x2A4A44, 0x5A8C80, 0x96C8B8, 0xDDF2EA}, u"Fold"_s},  // 48
        {u"Undertone"_s, {0x0E0C0A, 0x3E3630, 0x8A7C70, 0xDAD0C4}, u"Fold"_s},  // 49
        {u"Verdure"_s, {0x040C04, 0x153A12, 0x2F6E22, 0x68A83C, 0xC0E08A}, u"Fold"_s},  // 50
        {u"Glasswork"_s, {0xEEF0F6, 0x9FB2FF, 0xB08CFF, 0x3552FF, 0x1A2A9E}, u"Threads"_s},  // 51
        {u"Petal Arc"_s, {0x140810, 0x6A2A5A, 0xE07AB0, 0xFFE0EE}, u"Threads"_s},  // 52
        {u"Refraction"_s, {0x080814, 0x3A1A7A, 0x1A8AB0, 0x8AD66A, 0xFFF2A8}, u"Threads"_s},  // 53
        {u"Afterhours"_s, {0x07060F, 0x2A1A48, 0xA0307A, 0xFFB070}, u"Threads"_s},  // 54
        {u"Aqua Thread"_s, {0x020A0C, 0x06383A, 0x10887A, 0x48E0B0, 0xD6FFEC}, u"Threads"_s},  // 55
        {u"Chroma Arc"_s, {0x0A0616, 0x4A18A0, 0xE0407A, 0x7CF4E2}, u"Threads"_s},  // 56
        {u"Gold Thread"_s, {0x0A0703, 0x4A340C, 0xC8962A, 0xFFE8A0}, u"Threads"_s},  // 57
        {u"Green Thread"_s, {0x030A04, 0x124A1C, 0x38B04A, 0xC8FFB8}, u"Threads"_s},  // 58
        {u"Lumen"_s, {0xF5F2EC, 0xF8D4DA, 0xCB74C1, 0x965DEA}, u"Threads"_s},  // 59
        {u"Moon Thread"_s, {0x05060E, 0x262C4A, 0x7884B8, 0xE4E8FF}, u"Threads"_s},  // 60
        {u"Prism Paper"_s, {0xF5F3F1, 0xECE5EA, 0xBB9DA0, 0x2B9BEE}, u"Threads"_s},  // 61
        {u"Rose Thread"_s, {0x12050A, 0x4A1428, 0x9A2E5A, 0xE87AA0, 0xFFD8E4}, u"Threads"_s},  // 62
        {u"Slick"_s, {0x060608, 0x241A44, 0x1A6A72, 0xB06AB0, 0xE8E07A}, u"Threads"_s},  // 63
        {u"Solar Thread"_s, {0x0E0502, 0x5A1E04, 0xC8560A, 0xFFA830, 0xFFF0A0}, u"Threads"_s},  // 64
        {u"Vesper"_s, {0x080A18, 0x24285A, 0x5A4C8E, 0xC8849A, 0xFFE0B0}, u"Threads"_s},  // 65
        {u"Nova"_s, {0x04030C, 0x2A0F4A, 0x7A3AB8, 0xF0A6E6, 0xFFFBF0}, u"Beams"_s},  // 66
        {u"Spotlight"_s, {0x050505, 0x1E1C1A, 0x6A6258, 0xFFF6E0}, u"Beams"_s},  // 67
        {u"Projector"_s, {0x04060A, 0x141C26, 0x2E4A5E, 0x8AB4C8, 0xF6FBFF}, u"Beams"_s},  // 68
        {u"Comet"_s, {0x02040C, 0x0E1E48, 0x3A8AD0, 0xE8FAFF}, u"Beams"_s},  // 69
        {u"Flood"_s, {0x040404, 0x18171A, 0x3C3A3E, 0xD6D2C2, 0xFFFEF6}, u"Beams"_s},  // 70
        {u"Cathedral"_s, {0x08060C, 0x24183A, 0x5A3A6A, 0xE0B060, 0xFFF4D8}, u"Beams"_s},  // 71
        {u"Emerald Beam"_s, {0x020604, 0x06261A, 0x0E6A44, 0x2ED08A, 0xC8FFE4}, u"Beams"_s},  // 72
        {u"Footlight"_s, {0x070403, 0x2E1608, 0x7A3A10, 0xE0901E, 0xFFE6A0}, u"Beams"_s},  // 73
        {u"Hologram"_s, {0x03060C, 0x0A2A3A, 0x1A7A9A, 0x5AE0F0, 0xE8C8FF}, u"Beams"_s},  // 74
        {u"House Lights"_s, {0x0A0405, 0x3A1014, 0x7A2A22, 0xD88A4A, 0xFFE6B8}, u"Beams"_s},  // 75
        {u"Laser Green"_s, {0x010401, 0x06200A, 0x1AB02A, 0xC8FFB0}, u"Beams"_s},  // 76
        {u"Lighthouse"_s, {0x02050C, 0x0C1C30, 0x24465E, 0xE0C870, 0xFFFBE0}, u"Beams"_s},  // 77
        {u"Nave"_s, {0x060508, 0x1E1A22, 0x44404A, 0xB0A690, 0xFFF6E0}, u"Beams"_s},  // 78
        {u"Nimbus"_s, {0x06070C, 0x2A3048, 0x8A98C0, 0xFAFCFF}, u"Beams"_s},  // 79
        {u"Searchlight"_s, {0x020308, 0x0E162C, 0x1E2A44, 0x7A90B8, 0xF2F8FF}, u"Beams"_s},  // 80
        {u"Signal"_s, {0x050202, 0x380808, 0xC81E1E, 0xFFD0B0}, u"Beams"_s},  // 81
        {u"Smoke"_s, {0x070707, 0x1E1F22, 0x3E4046, 0x7E828A, 0xE6E8EC}, u"Beams"_s},  // 82
        {u"Stage Left"_s, {0x06030A, 0x2E0E44, 0xC0308A, 0xFFD0EE}, u"Beams"_s},  // 83
        {u"Stagelight"_s, {0x050306, 0x2A1030, 0x5A1A48, 0xD8507A, 0xFFD8A0}, u"Beams"_s},  // 84
        {u"Ultrabeam"_s, {0x02021A, 0x14107A, 0x6A5AFF, 0xF0EEFF}, u"Beams"_s},  // 85
        {u"Spectral Sea"_s, {0x040A18, 0x103468, 0x108C9C, 0x90E07E, 0xFFF6CC}, u"Exposure"_s},  // 86
        {u"Film Blue"_s, {0x050A12, 0x14283E, 0x2E5678, 0x6E9CBC, 0xD0E6F0}, u"Exposure"_s},  // 87
        {u"Cyan Drift"_s, {0x030A0C, 0x0C3438, 0x177479, 0x48C2C0, 0xD4FAF2}, u"Exposure"_s},  // 88
        {u"Static Sunset"_s, {0x0C0614, 0x3A1440, 0xA02A4A, 0xF07A3A, 0xFFE08A}, u"Exposure"_s},  // 89
        {u"Absinthe"_s, {0x040A04, 0x163E14, 0x3E8A22, 0x8CCC4A, 0xE0F8A8}, u"Exposure"_s},  // 90
        {u"Ash Trail"_s, {0x0A0908, 0x2C2926, 0x55504B, 0x8E8881, 0xD4CFC8}, u"Exposure"_s},  // 91
        {u"Darkroom"_s, {0x050101, 0x3A0604, 0x800E06, 0xC02A12, 0xFF8A5A}, u"Exposure"_s},  // 92
        {u"Gold Trail"_s, {0x0A0602, 0x3A2406, 0x8A5A10, 0xE0A830, 0xFFEAA0}, u"Exposure"_s},  // 93
        {u"Graphite"_s, {0x060607, 0x1C1D20, 0x3A3C40, 0x6A6D72, 0xB4B7BC}, u"Exposure"_s},  // 94
        {u"Jade Trail"_s, {0x020A0A, 0x093834, 0x1A7868, 0x50BEA2, 0xC6F2E0}, u"Exposure"_s},  // 95
        {u"Nebula"_s, {0x06040E, 0x2A0F3E, 0x6A1E78, 0xC8508C, 0xFFBCA8}, u"Exposure"_s},  // 96
        {u"Neon Orchid"_s, {0x0C0414, 0x40104E, 0xA0209A, 0xF05AD8, 0xFFD0FA}, u"Exposure"_s},  // 97
        {u"Overgrowth"_s, {0x040802, 0x14280A, 0x2E5A12, 0x6A9A1E, 0xC8E05A}, u"Exposure"_s},  // 98
        {u"Red Shift"_s, {0x080204, 0x3A0610, 0x8A1020, 0xE04A2A, 0xFFB48A}, u"Exposure"_s},  // 99
        {u"Spectral Rose"_s, {0x10040C, 0x4A1438, 0x9A3A6A, 0xE07A9A, 0xFFD8D0}, u"Exposure"_s},  // 100
        {u"Spectral Rust"_s, {0x0A0410, 0x3A1420, 0x8E3A1E, 0xCE7A3A, 0xF4CCA0}, u"Exposure"_s},  // 101
        {u"Spectral Violet"_s, {0x08041A, 0x2A1064, 0x5E2EB0, 0xA07AF0, 0xE8DCFF}, u"Exposure"_s},  // 102
        {u"Tangerine"_s, {0x0E0502, 0x4A1A04, 0xB04A08, 0xFF8A1E, 0xFFD89A}, u"Exposure"_s},  // 103
        {u"Toxic"_s, {0x06040A, 0x2C0E3C, 0x3A7A0A, 0x8CE81A, 0xF0FF8C}, u"Exposure"_s},  // 104
        {u"Ultra Trail"_s, {0x02021A, 0x101060, 0x2A3AC0, 0x6A9AFF, 0xD8ECFF}, u"Exposure"_s},  // 105
        {u"Ice Curtain"_s, {0x020812, 0x0A2A3A, 0x1E6A78, 0x6AC8C8, 0xE0FAFA}, u"Curtain"_s},  // 106
        {u"Kiruna"_s, {0x03060A, 0x0A2A22, 0x1A7A4A, 0x5AE07A, 0xD4FFB0}, u"Curtain"_s},  // 107
        {u"Polar"_s, {0x030512, 0x0E1A40, 0x1E5A6A, 0x4AB894, 0xC8F4E0}, u"Curtain"_s},  // 108
        {u"Solar Wind"_s, {0x05030E, 0x2A0E40, 0x8A2A6E, 0x3AD08C, 0xDCFFCC}, u"Curtain"_s},  // 109
        {u"Lofoten"_s, {0x020610, 0x0C2040, 0x1A5A5A, 0x52B080, 0xB8F0A8}, u"Curtain"_s},  // 110
        {u"Nunavut"_s, {0x03040C, 0x141A3C, 0x3A3A86, 0x3AB08A, 0xD6F2E4}, u"Curtain"_s},  // 111
        {u"Tromsø"_s, {0x070309, 0x19402E, 0x41654F, 0x758F78, 0x94AC91}, u"Curtain"_s},  // 112
        {u"Hearth"_s, {0x0C0604, 0x3A1C10, 0x8A4420, 0xD88A40, 0xFFE0A8}, u"Dawn"_s},  // 113
        {u"Amethyst"_s, {0x0C0618, 0x3E1A6A, 0x9A6AC8, 0xEADCFA}, u"Dawn"_s},  // 114
        {u"Ash Dawn"_s, {0x0C0B0E, 0x2E2A30, 0x5E5058, 0xB08A86, 0xF0DCD0}, u"Dawn"_s},  // 115
        {u"Goldrise"_s, {0x0C0A1A, 0x6A3A48, 0xE0A040, 0xFFF2C0}, u"Dawn"_s},  // 116
        {u"Green Dawn"_s, {0x040A0C, 0x123030, 0x3A6A50, 0x9AB87A, 0xF0F0C0}, u"Dawn"_s},  // 117
        {u"Lilac Dawn"_s, {0x0E0A18, 0x4A3A6A, 0xB09AC8, 0xFCEAF4}, u"Dawn"_s},  // 118
        {u"Lime Rise"_s, {0x060A04, 0x1E3410, 0x4E7A1A, 0xA8D040, 0xF4FFB0}, u"Dawn"_s},  // 119
        {u"Mintrise"_s, {0x05100E, 0x1E4E44, 0x6EC8A8, 0xEAFFF4}, u"Dawn"_s},  // 120
        {u"Moonrise"_s, {0x05060E, 0x262A48, 0x8A8EAA, 0xF6F0D8}, u"Dawn"_s},  // 121
        {u"Red Giant"_s, {0x0A0202, 0x3E0804, 0x9A1E08, 0xE85A1A, 0xFFB060}, u"Dawn"_s},  // 122
        {u"Riverlight"_s, {0x03080E, 0x153A54, 0x5E9AB0, 0xEEF6E8}, u"Dawn"_s},  // 123
        {u"Lunar"_s, {0x070706, 0x2C2B28, 0x5E5C56, 0x9E9B92, 0xE6E3DA}, u"Planet"_s},  // 124
        {u"Ice Giant"_s, {0x030A14, 0x0C3050, 0x2A7090, 0x70B8CC, 0xD6F2F6}, u"Planet"_s},  // 125
        {u"Earthshine"_s, {0x02040A, 0x0A1E3C, 0x1E5A7C, 0x7AA86A, 0xF2F0E6}, u"Planet"_s},  // 126
        {u"Europa"_s, {0x07080A, 0x3A2E26, 0x8C6E54, 0xC8BFB0, 0xF6F4EE}, u"Planet"_s},  // 127
        {u"Low Orbit"_s, {0x02040A, 0x0A1830, 0x1E4A78, 0x6A9ACC, 0xF0F6FF}, u"Planet"_s},  // 128
        {u"Aquarius"_s, {0x03081A, 0x0E3A6A, 0x3AA0C8, 0xD8F6FF}, u"Planet"_s},  // 129
        {u"Callisto"_s, {0x080604, 0x3A2E22, 0x7E6A52, 0xC8BAA4}, u"Planet"_s},  // 130
        {u"Crescent"_s, {0x020308, 0x1A1E2E, 0x8A8A7A, 0xFFF8DC}, u"Planet"_s},  // 131
        {u"Dione"_s, {0x08080A, 0x3C3C40, 0x96928C, 0xECE8E0}, u"Planet"_s},  // 132
        {u"Greenshine"_s, {0x020806, 0x0E3A24, 0x4AA060, 0xD8FFC0}, u"Planet"_s},  // 133
        {u"Io"_s, {0x0E0602, 0x6A3008, 0xD8A41E, 0xFAF08A}, u"Planet"_s},  // 134
        {u"Vellicor"_s, {0x08040E, 0x3A1A4A, 0x9A5A8A, 0xF0C0C8}, u"Planet"_s},  // 135
        {u"Limelight"_s, {0x060802, 0x2A3A08, 0x9AC01A, 0xF4FF9A}, u"Planet"_s},  // 136
        {u"Nereid"_s, {0x02080C, 0x0E3644, 0x4A9AA0, 0xD8F4EE}, u"Planet"_s},  // 137
        {u"Rosette"_s, {0x0C0408, 0x44102A, 0x9A2A54, 0xE06A8A, 0xFFC8D0}, u"Planet"_s},  // 138
        {u"Titan"_s, {0x050301, 0x927B49, 0xF2D17A}, u"Planet"_s},  // 139
        {u"Triton"_s, {0x0A060A, 0x3E2C3A, 0xA08494, 0xFCE4EC}, u"Planet"_s},  // 140
        {u"Venus"_s, {0x0C0804, 0x5A4016, 0xC49A4E, 0xFAE8B8}, u"Planet"_s},  // 141
        {u"Verdant"_s, {0x020403, 0x6F8440, 0xB5D94D}, u"Planet"_s},  // 142
        {u"Corona"_s, {0x040302, 0x2A1A08, 0x8A5A14, 0xE0B040, 0xFFFAE0}, u"Halo"_s},  // 143
        {u"Blue Hour"_s, {0x04061A, 0x122050, 0x2E4A8A, 0x6A86C0, 0xC8D6F0}, u"Halo"_s},  // 144
        {u"Solstice"_s, {0x0A0608, 0x3E1E14, 0x9A5A1E, 0xE8B44A, 0xFFF6CC}, u"Halo"_s},  // 145
        {u"Iris"_s, {0x06041A, 0x2A1A6A, 0x6A4AC8, 0xB090F0, 0xFFEE9A}, u"Halo"_s},  // 146
        {u"Orrady"_s, {0x0C0404, 0x4A1410, 0xA8401E, 0xEE9A44, 0xFFE6B4}, u"Halo"_s},  // 147
        {u"Blue Corona"_s, {0x01030C, 0x061E4A, 0x1A5AB0, 0x6AB0FF, 0xE8F6FF}, u"Halo"_s},  // 148
        {u"CGA Sunset"_s, {0x000000, 0x0000AA, 0xAA00AA, 0xFF5555, 0xFFFF55}, u"Halo"_s},  // 149
        {u"Chromosphere"_s, {0x0A0204, 0x48081A, 0xB02030, 0xF0605A, 0xFFC4B0}, u"Halo"_s},  // 150
        {u"Glacier Eclipse"_s, {0x02060C, 0x0C2838, 0x2E6A80, 0x8EC8D8, 0xF4FEFF}, u"Halo"_s},  // 151
        {u"Green Flash"_s, {0x050604, 0x3A1C0E, 0xA05C18, 0x4CC85C, 0xDAFFC4}, u"Halo"_s},  // 152
        {u"Jade Eclipse"_s, {0x010604, 0x06241A, 0x14604A, 0x44B08A, 0xD0FFEA}, u"Halo"_s},  // 153
        {u"Low Green"_s, {0x020402, 0x0C1E0E, 0x1E3E1E, 0x4A7A3E, 0x9AC078}, u"Halo"_s},  // 154
        {u"Obsidian Sun"_s, {0x030203, 0x1C161C, 0x442626, 0xC0541A, 0xFFD070}, u"Halo"_s},  // 155
        {u"Penumbra"_s, {0x040408, 0x181828, 0x3A3A58, 0x7A7898, 0xD0C8D8}, u"Halo"_s},  // 156
        {u"Solar Flare"_s, {0x0C0402, 0x5A1604, 0xD0400A, 0xFF9A1E, 0xFFF2B0}, u"Halo"_s},  // 157
        {u"Totality"_s, {0x000000, 0x1A1A24, 0x8A94B0, 0xFFFFFF}, u"Halo"_s},  // 158
        {u"Violet Corona"_s, {0x06020E, 0x2A0A4A, 0x6A2AA0, 0xC07AE8, 0xF6E4FF}, u"Halo"_s},  // 159
        {u"Aperture"_s, {0x050505, 0x1E1C18, 0x4A4438, 0x9C8E70, 0xF0E8D0}, u"Halo"_s},  // 160
        {u"Ascent"_s, {0x05030B, 0x3E2F80, 0x443789}, u"Halo"_s},  // 161
        {u"Dispersion"_s, {0x08060E, 0x4A1A8A, 0x1AA0A0, 0xFFE66A}, u"Halo"_s},  // 162
        {u"Emerald Ring"_s, {0x020804, 0x083418, 0x167A3A, 0x4ACA72, 0xC6FFD6}, u"Halo"_s},  // 163
        {u"Firewheel"_s, {0x0C0402, 0x7A1A06, 0xF0701A, 0xFFE27A}, u"Halo"_s},  // 164
        {u"Gold Ring"_s, {0x0A0602, 0x5A3C0A, 0xD6A030, 0xFFF2B0}, u"Halo"_s},  // 165
        {u"Lagoon Ring"_s, {0x020A0E, 0x0A4A5A, 0x2AB0B0, 0xD0FFF4}, u"Halo"_s},  // 166
        {u"Lumina"_s, {0x06060C, 0x3A3A5A, 0xB0B0D0, 0xFFFDF4}, u"Halo"_s},  // 167
        {u"Ochre Void"_s, {0x050302, 0x221608, 0x5A3A10, 0xA87A2A, 0xE8C878}, u"Halo"_s},  // 168
        {u"Oculus"_s, {0x050604, 0x1E2A1A, 0x4A5A2E, 0x9A9A4A, 0xE6E2B0}, u"Halo"_s},  // 169
        {u"Orbital"_s, {0x08050A, 0x382236, 0x9C6A84, 0xF8DEE4}, u"Halo"_s},  // 170
        {u"Pupil"_s, {0x000000, 0x141414, 0x3A2A1A, 0x8A6A3A, 0xE8D6B0}, u"Halo"_s},  // 171
        {u"Sapphire Ring"_s, {0x02041A, 0x081E6A, 0x1A4AC8, 0x5A8AFF, 0xD0E0FF}, u"Halo"_s},  // 172
        {u"Ultraviolet"_s, {0x050211, 0x42148C, 0x4C1F97}, u"Halo"_s},  // 173
        {u"Wormhole"_s, {0x020108, 0x180A3E, 0x4A1C8E, 0x2AA4E2, 0xE4F6FF}, u"Halo"_s},  // 174
        {u"Ember Orbit"_s, {0x0A0410, 0x3A0E16, 0x8E2A12, 0xE8722A, 0xFFC878}, u"Orbit"_s},  // 175
        {u"Cobalt Orbit"_s, {0x01030E, 0x0A1A5A, 0x1A44C0, 0xC0D8FF}, u"Orbit"_s},  // 176
        {u"Fog Lamp"_s, {0x0A0B0C, 0x26292C, 0x585C5E, 0xB8A878, 0xFFE8A0}, u"Orbit"_s},  // 177
        {u"Night Drive"_s, {0x04030C, 0x1C1038, 0x5E1C6E, 0xE4346C, 0xFFC464}, u"Orbit"_s},  // 178
        {u"Night Shift"_s, {0x06050A, 0x2A2030, 0x8A5A2A, 0xFFC06A}, u"Orbit"_s},  // 179
        {u"Pinhole"_s, {0x020202, 0x1A1A1A, 0x3A3630, 0x8A8270, 0xF6F2E2}, u"Orbit"_s},  // 180
        {u"Silver Nitrate"_s, {0x08070A, 0x2A2830, 0x5E5A66, 0xA6A2AC, 0xF2F0F4}, u"Orbit"_s},  // 181
        {u"Tangerine Orbit"_s, {0x040610, 0x1A2448, 0xB04A10, 0xFF9A2A, 0xFFE4AC}, u"Orbit"_s},  // 182
        {u"Ultramarine"_s, {0x030216, 0x140C6E, 0x3024C0, 0x6A60FF, 0xD4D0FF}, u"Orbit"_s},  // 183
        {u"Vesta"_s, {0x0A0806, 0x2E2822, 0x6A5E50, 0xA89A84, 0xE2D8C6}, u"Orbit"_s},  // 184
        {u"Greenhouse"_s, {0x040A06, 0x1E4A28, 0x7AB060, 0xE8F4D0}, u"Tiles"_s},  // 185
        {u"Lantern"_s, {0x0A0403, 0x3E1208, 0xA03A12, 0xF0902E, 0xFFE2A0}, u"Tiles"_s},  // 186
        {u"Bloomgrid"_s, {0x0E0410, 0x4A0E3E, 0xB0306E, 0xFF8AA8, 0xFFE0D8}, u"Tiles"_s},  // 187
        {u"Canopy"_s, {0x030803, 0x10260E, 0x2A5020, 0x5E8A3A, 0xB6D07A}, u"Tiles"_s},  // 188
        {u"Chlorophyll"_s, {0x020802, 0x0A300A, 0x1E7014, 0x5EB82A, 0xC6F27A}, u"Tiles"_s},  // 189
        {u"Cinder Grid"_s, {0x060404, 0x221412, 0x4A2A22, 0x9A4A2A, 0xE8905A}, u"Tiles"_s},  // 190
        {u"Dusk Grid"_s, {0x0A0818, 0x2A1E4A, 0x6A3A7A, 0xC0687A, 0xF6B49A}, u"Tiles"_s},  // 191
        {u"Ember Grid"_s, {0x060302, 0x360C04, 0x7A1A06, 0xD24A0E, 0xFF9A3A}, u"Tiles"_s},  // 192
        {u"Ember Pane"_s, {0x100404, 0x4A100A, 0xA8301A, 0xF07A4A, 0xFFD2B0}, u"Tiles"_s},  // 193
        {u"Fern"_s, {0x040804, 0x163016, 0x346A2C, 0x6AA84E, 0xC4E8A0}, u"Tiles"_s},  // 194
        {u"Frostpane"_s, {0x06080E, 0x22304A, 0x5A7898, 0xA8C4DA, 0xF0F8FC}, u"Tiles"_s},  // 195
        {u"Green Room"_s, {0x040806, 0x18302A, 0x3E6A58, 0x86B09C, 0xDCEEE4}, u"Tiles"_s},  // 196
        {u"Icefall"_s, {0x02060E, 0x0E2A4A, 0x2E6A9A, 0x7EB8E0, 0xE6F6FF}, u"Tiles"_s},  // 197
        {u"Ingot"_s, {0x0A0804, 0x3A3018, 0x7E6A38, 0xC8AE6A, 0xF8ECC0}, u"Tiles"_s},  // 198
        {u"Lagoon Grid"_s, {0x020A0C, 0x064046, 0x108A8A, 0x4ACFC0, 0xD4FFF0}, u"Tiles"_s},  // 199
        {u"Lichen"_s, {0x080A06, 0x2A3022, 0x5E6A44, 0xA0AE78, 0xE0E6C0}, u"Tiles"_s},  // 200
        {u"Mosaic"_s, {0x080A14, 0x1A3A6A, 0xB0402A, 0xE0B040, 0xF6F0E0}, u"Tiles"_s},  // 201
        {u"Night Pool"_s, {0x01030A, 0x041A30, 0x0A4A6A, 0x1AA0B8, 0x9AF2F0}, u"Tiles"_s},  // 202
        {u"Nightglass"_s, {0x04040C, 0x1A1434, 0x3C2E72, 0x2A7CA4, 0xAEE2F2}, u"Tiles"_s},  // 203
        {u"Peridot"_s, {0x080A02, 0x2A3A06, 0x6A8C10, 0xB8D42A, 0xF2FF9E}, u"Tiles"_s},  // 204
        {u"Quartz"_s, {0x0A080C, 0x342E38, 0x786C7E, 0xBEB0BE, 0xF6EEF2}, u"Tiles"_s},  // 205
        {u"Ruby Block"_s, {0x0C0204, 0x4A0612, 0xA0102A, 0xE8405A, 0xFFB4BE}, u"Tiles"_s},  // 206
        {u"Stained"_s, {0x080610, 0x2A1A5C, 0xA42A2A, 0x2E9E4E, 0xF2C444}, u"Tiles"_s},  // 207
        {u"Coldlight"_s, {0x050808, 0x1A2A2E, 0x3E6468, 0x8EBAB8, 0xEEFAF6}, u"Ribbon"_s},  // 208
        {u"Kiln"_s, {0x0C0606, 0x44201C, 0x8E4A3E, 0xC89A80, 0xEEE2D2}, u"Ribbon"_s},  // 209
        {u"Cobalt Rise"_s, {0x01041A, 0x0A2278, 0x2A5AD8, 0xA0B4F0, 0xFFF0D0}, u"Ribbon"_s},  // 210
        {u"Afterimage"_s, {0x06080C, 0x2A1448, 0x1E7A6A, 0xE08A4A, 0xF8F0D8}, u"Ribbon"_s},  // 211
        {u"Bitfield"_s, {0x000000, 0x0E2A6A, 0x3A8AE0, 0xE8F4FF}, u"Ribbon"_s},  // 212
        {u"Brass"_s, {0x0C0904, 0x3C300E, 0x8A7424, 0xCCB04A, 0xF4E8A0}, u"Ribbon"_s},  // 213
        {u"Ink Dawn"_s, {0xE4E2DC, 0xCB3E68, 0x0C0C21}, u"Ribbon"_s},  // 214
        {u"Lowres Dawn"_s, {0x0C0A22, 0x44206A, 0xB44C6C, 0xF4A064, 0xFFF0B0}, u"Ribbon"_s},  // 215
        {u"Magenta Bit"_s, {0x080008, 0x480048, 0xA000A0, 0xFF40FF, 0xFFD0FF}, u"Ribbon"_s},  // 216
        {u"Pixel Moon"_s, {0x0A0A1A, 0x3A3A6A, 0xA0A0C0, 0xF8F8E0}, u"Ribbon"_s},  // 217
        {u"Scanline"_s, {0x0A0500, 0x3A1E00, 0x8A4A00, 0xE09A10, 0xFFD870}, u"Ribbon"_s},  // 218
        {u"Signal Green"_s, {0x000400, 0x0A3A10, 0x28C040, 0xD0FFD8}, u"Ribbon"_s},  // 219
        {u"Terminal"_s, {0x000200, 0x062008, 0x0E5418, 0x22A436, 0x8CFF8A}, u"Ribbon"_s},  // 220
        {u"Tideline"_s, {0x06100E, 0x1E4A48, 0x6EA8A0, 0xF2EEDC}, u"Ribbon"_s},  // 221
    };
}

}  // namespace

const std::vector<Palette>& Palette::builtIn() {
    static const std::vector<Palette> catalogue = makeCatalogue();
    return catalogue;
}

const Palette& Palette::row(int64_t index) {
    // Euclidean remainder: negative indices wrap from the end.
    int64_t wrapped = index % builtInCount;
    if (wrapped < 0)
        wrapped += builtInCount;
    return builtIn()[static_cast<size_t>(wrapped)];
}
