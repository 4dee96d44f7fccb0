// Constants of the software sine, cosine and arc tangent, as LongFraction
// limbs, most significant first, each truncated (never rounded up) at its
// last limb; tests/arithmetic/transcendental_constants_test.cc recomputes
// every limb with MPFR.
#pragma once

#include <cstdint>

namespace intersect::arithmetic::soft {

// 2/pi to 768 bits: enough for the argument reduction of any operand below
// 2^63 (see soft_transcendental.cc).
inline constexpr int kTwoOverPiLimbs = 12;
// Reduce multiplies the operand's significand by all twelve limbs whatever precision it was asked
// for, because the whole part can use up to 63 leading bits and an operand near a multiple of pi/2
// cancels more. It runs from the last limb to the first to carry upwards, so the order matters,
// and the count also sizes its product and the fraction cut from it, 13 limbs. For x = 1 the
// product is 0.6366 of a quarter turn: the whole part is 0, the fraction is over one half, so the
// quadrant becomes 1 and r = 0.3634 × pi/2 = 0.5708, taken as negative.
inline constexpr std::uint64_t kTwoOverPi[kTwoOverPiLimbs] = {
    0xA2F9836E4E441529, 0xFC2757D1F534DDC0, 0xDB6295993C439041, 0xFE5163ABDEBBC561,
    0xB7246E3A424DD2E0, 0x06492EEA09D1921C, 0xFE1DEB1CB129A73E, 0xE88235F52EBB4484,
    0xE99C7026B45F7E41, 0x3991D639835339F4, 0x9C845F8BBDF9283B, 0x1FF897FFDE05980F,
};

// Seven limbs: the most the functions ever compute with.
inline constexpr int kConstantLimbs = 7;

// atan(i/16) for i = 1 .. 16, at kArcTangents[i - 1]. The last is pi/4,
// the reduction's quarter turn as well.
inline constexpr std::uint64_t kArcTangents[16][kConstantLimbs] = {
    {
        0x0FFAADDB967EF4E3,
        0x6CB2792DC0E2E0D5,
        0x1319C12CF59D4B2D,
        0xC387A9F803C4B8AE,
        0xD0249009473E9B7D,
        0x493FE2926AC74803,
        0xB1404B3E625A4C0A,
    },
    {
        0x1FD5BA9AAC2F6DC6,
        0x5912F313E7D111DE,
        0xF1672AFB2BB35B24,
        0x5D926AEFBF6D82ED,
        0x1A9A0100403B384C,
        0xA7FF4BAA3C469AE3,
        0xABAE79313E535F7F,
    },
    {
        0x2F72F6979CB6044D,
        0x1EC2D3E207271D21,
        0xE4EB4035A0E28ACA,
        0xBC169A93C79F5CB4,
        0x65C41183A1314740,
        0xA2E0E37D3F5C02F3,
        0xE354604108D5DF80,
    },
    {
        0x3EB6EBF25901BAC5,
        0x5B71E7BD7DE885F9,
        0x6A9FEA40E22CE0DA,
        0xDE8E9D9F251269D9,
        0x64AE49459A395D94,
        0xC16FA316E960C68F,
        0x8F0AF089C1C793E6,
    },
    {
        0x4D89DCDC1FAF2F34,
        0xE2D5DA4C693D7994,
        0x045247C28597AAFF,
        0xFAD2C806098263D7,
        0x699C699254EEFBF3,
        0x22033F7A34643A2C,
        0x82674492CEA6A96D,
    },
    {
        0x5BD86507937BC239,
        0xC55190916E7F2241,
        0x9EC21CBBD72A2AE6,
        0x2399F2E519A48470,
        0x32662C101CFEE06B,
        0x6E6672540067B9E9,
        0x430B7703BD7D0D30,
    },
    {
        0x6993BB0F308FF2DB,
        0x213E4AF4800F389B,
        0x3700206E90B0D39E,
        0x1333BFC789EEBF14,
        0x142BF4205E2241DA,
        0x7BCB42C929BFB62E,
        0x1B924C6DDD66AE64,
    },
    {
        0x76B19C1586ED3DA2,
        0xB7F222F65E1D4681,
        0xB70A0AC3930E6F80,
        0x71678B7374B12384,
        0xFD4E2C8BC495A8B6,
        0x43E4097C635230C1,
        0x6770F4077E9E0009,
    },
    {
        0x832BF4A6D9867E2A,
        0x4B6A09CB61A515C0,
        0xF1155CD8774DDFBC,
        0x55C6BDCF1E5B65D0,
        0x43D7D60CD4F13F4E,
        0x82C3BD5BD4BDDC24,
        0x8E2871F553FF817D,
    },
    {
        0x8F005D5EF7F59F9B,
        0x5C835E1665C43747,
        0x918A67E0652B375C,
        0xF53DA46D13389EB2,
        0x3669DCD3918D712B,
        0x66CD7DD3073D6A58,
        0x29C4ED1D7E523ACC,
    },
    {
        0x9A2F80E671BDDA20,
        0x4226F8E2204FF3BC,
        0xDAE46F0617489D5C,
        0x77874D1E753AFEE4,
        0x4CCDBFE6B74AD88F,
        0x11620AE2966BDA9C,
        0x098E55DD9C44FA81,
    },
    {
        0xA4BC7D1934F70924,
        0x19A87F2A457DAC9E,
        0xE3F08689EEB2B9E7,
        0x214866658CC4EF3A,
        0xA7F7B7DB933CB84F,
        0x5762206ED3D024B3,
        0x91742CCCE782285A,
    },
    {
        0xAEAC4C38B4D8C080,
        0x14725E2F3E52070A,
        0x03742B4643EFFE26,
        0x04407947C44FDD30,
        0x95EE0FD1EEF1F3D7,
        0xC6586FE1DD439AF3,
        0x3FD6F7853B746C2D,
    },
    {
        0xB8053E2BC2319E73,
        0xCB2DA55210A4443D,
        0x3D7AECC114C79A80,
        0xA012155F64CAE530,
        0x4655F065CEC98182,
        0x49C49EC72668272C,
        0xE8C53E214380781C,
    },
    {
        0xC0CE85B8AC526640,
        0x89DD62C46E92FA24,
        0xD58EE867AEF436F6,
        0x37081467A10B2D25,
        0x44FFA53C51A62F57,
        0xA34AC5CF485BC5C2,
        0x3AD03636AC95CCB6,
    },
    {
        0xC90FDAA22168C234,
        0xC4C6628B80DC1CD1,
        0x29024E088A67CC74,
        0x020BBEA63B139B22,
        0x514A08798E3404DD,
        0xEF9519B3CD3A431B,
        0x302B0A6DF25F1437,
    },
};

// The pointer carries no length, so a reader may take at most kConstantLimbs limbs from it. Pi/4
// is stored because it is below 1 and fits a fraction, which pi/2 and pi do not; users restore the
// scale through the exponent. Reduce adds one to it to multiply by pi/2, and AngleFrom works on a
// quarter of the angle and normalizes with exponent 2. For the point (-1, 1), theta is pi/4, its
// quarter is pi/16, pi/4 - pi/16 = 3pi/16, and four times that is 3pi/4. The index must stay on
// the row for i = 16, which ArcTangentOfRatio also reads for ratios near 1.
inline constexpr const std::uint64_t* kQuarterPi = kArcTangents[15];

}  // namespace intersect::arithmetic::soft
