// Synthesized sound: looping pentatonic music with drums for the fights (two variants each for the fight, the
// troop columns and the generals), calmer themes for the hubs, and short percussive effects. Everything is
// mono at 22.05 kHz; music and effects are MP3 (libmp3lame, 64 kbps), the soldier's fall a 16-bit WAV.
#include "sound.h"

#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "bake.h"
#include "game/data/asset_manifest.h"
#include "game/data/skill_id.h"

namespace assetgen {

namespace {

// Mixes synthesized voices into a buffer of float samples, levels the result and packs it as MP3
// or WAV bytes. addSoundJobs queues one job per file name; when a job runs, the name selects
// either synthMusic, which renders a MusicPlan, or synthEffect, which layers voices by hand, and
// the samples then go to an encoder. Voices add to what the Buffer already holds, so they may
// overlap freely, and normalize has to follow the last of them. One Rng is passed by reference
// through a whole piece, so adding, dropping or reordering a voice that draws from it changes
// every later draw.
struct Buffer {
    std::vector<float> s;
    explicit Buffer(double seconds) : s(static_cast<size_t>(seconds * kSampleRate), 0.f) {}
    size_t size() const { return s.size(); }
    // Adds a sample at index i, wrapping around (music loops seamlessly) or dropping past the end (effects).
    void add(long i, double v, bool wrap) {
        // The length is made signed so that a negative i compares and wraps correctly instead of
        // turning into a huge unsigned number.
        long n = static_cast<long>(s.size());
        // In C++ the remainder keeps the sign of i, hence the second + n and %: with n = 100, i =
        // -3 gives -3, then 97. Wrapping needs a buffer that is not empty, since a remainder by 0
        // is undefined.
        if (wrap)
            i = ((i % n) + n) % n;
        else if (i < 0 || i >= n)
            return;
        // Sums instead of assigning, which is what lets voices overlap. The total may leave -1..1
        // until normalize runs.
        s[static_cast<size_t>(i)] += static_cast<float>(v);
    }
};

// Note 69 is A at 440 Hz and 12 semitones double the frequency, so 57 gives 220 Hz and 81 gives
// 880 Hz.
double midiToHz(double m) {
    return 440.0 * std::pow(2.0, (m - 69) / 12.0);
}

// Plucked string (Karplus-Strong), a zither-like voice.
void pluck(Buffer& b, double start, double freq, double dur, double amp, Rng& rng, bool wrap) {
    // The ring holds one period of the string, so pitch is rounded to whole samples: 440 Hz gives
    // 22050 / 440 = 50 samples, which sounds at 441 Hz. The floor of 2 keeps a neighbour to
    // average with at very high pitches.
    int period = std::max(2, static_cast<int>(kSampleRate / freq));
    std::vector<double> ring(static_cast<size_t>(period));
    // The pluck itself: a ring full of noise. Lower notes take more draws from rng, so changing a
    // pitch also shifts what later voices draw.
    for (double& v : ring) v = rng.range(-1, 1);
    long s0 = static_cast<long>(start * kSampleRate);
    long n = static_cast<long>(dur * kSampleRate);
    size_t idx = 0;
    for (long i = 0; i < n; ++i) {
        double cur = ring[idx];
        double next = ring[(idx + 1) % ring.size()];
        // Averaging neighbours dulls the high partials faster than the low ones, as a real string
        // does, and 0.996 makes the whole ring die away. cur was read before this write, so the
        // output lags the filter by one turn.
        ring[idx] = 0.996 * 0.5 * (cur + next);
        idx = (idx + 1) % ring.size();
        // The last 400 samples, about 18 ms, fade out linearly, because a string cut off while
        // still ringing would click. A note shorter than that starts below full level, at n / 400.
        double env = i < n - 400 ? 1.0 : static_cast<double>(n - i) / 400.0;
        b.add(s0 + i, cur * amp * env, wrap);
    }
}

// Breathy flute with vibrato and a soft attack.
void flute(Buffer& b, double start, double freq, double dur, double amp, Rng& rng, bool wrap) {
    long s0 = static_cast<long>(start * kSampleRate), n = static_cast<long>(dur * kSampleRate);
    double ph = 0;
    for (long i = 0; i < n; ++i) {
        double t = double(i) / kSampleRate;
        // Rises over the first 60 ms and falls over the last 80 ms. The two factors multiply, so a
        // note shorter than 0.14 s never reaches full level.
        double env = std::min(1.0, t / 0.06) * std::min(1.0, (dur - t) / 0.08);
        // The pitch sways by 0.6 % at 5.5 Hz, and the sway itself grows over the first 0.3 s, so
        // the note starts steady.
        double vib = 1 + 0.006 * std::sin(2 * kPi * 5.5 * t) * std::min(1.0, t / 0.3);
        // The phase is accumulated because the frequency changes from sample to sample;
        // multiplying the current frequency by t would make the phase jump.
        ph += 2 * kPi * freq * vib / kSampleRate;
        double v = std::sin(ph) + 0.25 * std::sin(2 * ph) + 0.08 * std::sin(3 * ph);
        v += 0.05 * rng.range(-1, 1);
        b.add(s0 + i, v * amp * env, wrap);
    }
}

void kick(Buffer& b, double start, double amp, bool wrap, double low = 45, double len = 0.35) {
    long s0 = static_cast<long>(start * kSampleRate), n = static_cast<long>(len * kSampleRate);
    double ph = 0;
    for (long i = 0; i < n; ++i) {
        double t = double(i) / kSampleRate;
        // The pitch drops from 3.6 times low to low: with low = 45 it starts at 162 Hz and is near
        // 52 Hz after 0.1 s. That fast drop is the thump of the drum skin.
        double f = low + (low * 2.6) * std::exp(-t * 28);
        ph += 2 * kPi * f / kSampleRate;
        // Dividing by len fits the decay to the length: whatever len is, the last sample sits near
        // exp(-3.5), about 3 %, so the cut is hardly heard.
        b.add(s0 + i, std::sin(ph) * amp * std::exp(-t * (3.5 / len)), wrap);
    }
}

// Noise burst through a one-pole band emphasis: snare, rim and clack voices.
void noiseHit(Buffer& b, double start, double amp, double decay, double tone, Rng& rng, bool wrap,
              double len = 0.25) {
    long s0 = static_cast<long>(start * kSampleRate), n = static_cast<long>(len * kSampleRate);
    double lp = 0, hpPrev = 0, hp = 0;
    for (long i = 0; i < n; ++i) {
        double t = double(i) / kSampleRate;
        double x = rng.range(-1, 1);
        // A low-pass: lp moves the fraction tone of the way to each new noise sample, so a tone
        // near 1 keeps the hiss and a small one leaves a dull thud.
        lp += tone * (x - lp);
        // A high-pass over lp, fed by its change since the last sample. It takes out the rumble,
        // and the two filters together leave a band.
        hp = 0.8 * (hp + lp - hpPrev);
        hpPrev = lp;
        b.add(s0 + i, hp * amp * std::exp(-t * decay), wrap);
    }
}

void gong(Buffer& b, double start, double freq, double amp, bool wrap, double len = 2.5) {
    // The ratios are not whole numbers, so the partials do not fuse into one clear pitch, which is
    // what makes the sound metallic.
    static const double partials[] = {1.0, 1.47, 2.09, 2.56, 3.2};
    long s0 = static_cast<long>(start * kSampleRate), n = static_cast<long>(len * kSampleRate);
    for (long i = 0; i < n; ++i) {
        double t = double(i) / kSampleRate;
        double v = 0;
        // Higher partials start weaker, by 1 / (k + 1), and die faster, so the gong ends on its
        // fundamental. The bound must match the length of partials.
        for (int k = 0; k < 5; ++k)
            v += std::sin(2 * kPi * freq * partials[k] * t) * std::exp(-t * (1.2 + k)) / (k + 1);
        b.add(s0 + i, v * amp * std::min(1.0, t / 0.01), wrap);
    }
}

void tone(Buffer& b, double start, double f0, double f1, double len, double amp, double decay, bool square,
          bool wrap) {
    long s0 = static_cast<long>(start * kSampleRate), n = static_cast<long>(len * kSampleRate);
    double ph = 0;
    for (long i = 0; i < n; ++i) {
        double t = double(i) / kSampleRate;
        // Glides in a straight line from f0 to f1; equal values give a steady tone.
        double f = f0 + (f1 - f0) * (t / len);
        ph += 2 * kPi * f / kSampleRate;
        // The square wave swings between -0.5 and 0.5, half the sine's peak, as its many overtones
        // make it sound louder.
        double v = square ? (std::sin(ph) > 0 ? 1 : -1) * 0.5 : std::sin(ph);
        b.add(s0 + i, v * amp * std::exp(-t * decay) * std::min(1.0, t / 0.005), wrap);
    }
}

// Filtered noise whose brightness follows a curve: swooshes and wind.
void sweep(Buffer& b, double start, double len, double amp, double toneFrom, double toneTo, Rng& rng,
           double attack = 0.3) {
    long s0 = static_cast<long>(start * kSampleRate), n = static_cast<long>(len * kSampleRate);
    double lp = 0, lp2 = 0;
    for (long i = 0; i < n; ++i) {
        double u = static_cast<double>(i) / static_cast<double>(n);
        // A triangle: it climbs to 1 at u = attack and falls back to 0 at the end, so a larger
        // attack moves the loudest moment later.
        double env = u < attack ? u / attack : (1 - u) / (1 - attack);
        double k = toneFrom + (toneTo - toneFrom) * u;
        lp += k * (rng.range(-1, 1) - lp);
        // Taking away half of the twice-smoothed signal thins the low end, and the factor 3 below
        // makes up for level lost in the filters. Sweeps do not wrap, so they suit effects and not
        // loops.
        lp2 += k * (lp - lp2);
        b.add(s0 + i, (lp - lp2 * 0.5) * amp * env * 3, false);
    }
}

// Scales the loudest sample to peak, then bends the curve with tanh, which lifts quiet parts more
// than loud ones. The final maximum is thus above peak: 0.85 becomes tanh(0.935) / tanh(1.1),
// about 0.92. A peak of up to 1 stays within -1..1.
void normalize(Buffer& b, double peak) {
    // The tiny floor avoids a division by zero when the buffer is silent.
    double m = 1e-9;
    for (float v : b.s) m = std::max(m, static_cast<double>(std::fabs(v)));
    double g = peak / m;
    for (float& v : b.s) v = static_cast<float>(std::tanh(static_cast<double>(v) * g * 1.1) / std::tanh(1.1));
}

struct MusicPlan {
    int seed;
    double bpm;
    int bars;
    std::vector<int> scale;  // semitone offsets of the pentatonic scale
    int root;                // midi root
    // heavy and march are read only when drums is set, and heavy wins over march. calm changes the
    // melody and bass voices and, without drums, adds a soft beat.
    bool drums, heavy, march, calm;
};

// The buffer lasts exactly bars * 4 beats and the voices wrap, so a note that rings past the end
// continues at the start and the loop has no seam. At 132 bpm, 8 bars make 32 beats, about 14.5 s.
Buffer renderMusic(const MusicPlan& p) {
    double beat = 60.0 / p.bpm;
    double len = p.bars * 4 * beat;
    Buffer b(len);
    Rng rng(static_cast<uint64_t>(p.seed) * 7919 + 11);
    // Turns a scale degree into a midi note, in either direction. With five notes and root 62,
    // major degree 7 is octave 1, step 2: 62 + 12 + 4 = 78. Degree -1 is corrected to octave -1,
    // step 4: 62 - 12 + 9 = 59.
    auto note = [&](int degree) {
        int octave = degree / static_cast<int>(p.scale.size());
        int d = degree % static_cast<int>(p.scale.size());
        if (d < 0) d += static_cast<int>(p.scale.size()), --octave;
        return p.root + 12 * octave + p.scale[static_cast<size_t>(d)];
    };
    // melody: a random walk over the scale, phrase of 2 bars repeated with variation
    std::vector<std::pair<double, int>> phrase;  // (length in beats, degree or -100 rest)
    int deg = 5;
    double filled = 0;
    while (filled < 8) {
        static const double lens[] = {0.5, 0.5, 1, 1, 1.5, 2};
        // Calm pieces skip the half beats and may use the 2; the others draw from the first five
        // lengths.
        double l = p.calm ? lens[2 + rng.below(4)] : lens[rng.below(5)];
        // Trims the last note so that the phrase fills its 8 beats exactly. All lengths are
        // multiples of 0.5, so the sum carries no rounding error and the loop ends.
        l = std::min(l, 8 - filled);
        // Moves at most two degrees a step and stays within 2..10. A rest moves the walk too, and
        // -100 lies far outside the range, so it cannot be mistaken for a degree.
        deg = std::clamp(deg + rng.below(5) - 2, 2, 10);
        phrase.push_back({l, rng.uniform() < 0.1 ? -100 : deg});
        filled += l;
    }
    // A phrase takes two bars and the division drops a remainder: a plan of 5 bars gets two
    // phrases, and its last bar carries bass and drums alone.
    for (int rep = 0; rep < p.bars / 2; ++rep) {
        double t = rep * 8 * beat;
        for (size_t k = 0; k < phrase.size(); ++k) {
            auto [l, d] = phrase[k];
            if (d != -100) {
                // Odd repeats end two degrees lower and the third repeat sits one degree higher.
                // As d is 2..10, dd stays within 0..11.
                int dd = d + ((rep % 2 == 1 && k == phrase.size() - 1) ? -2 : 0) + (rep == 2 ? 1 : 0);
                double f = midiToHz(note(dd));
                if (p.calm) {
                    // Rings for 1.6 times the note's length, so calm notes blur into each other.
                    pluck(b, t, f, l * beat * 1.6, 0.35, rng, true);
                } else {
                    flute(b, t, f, l * beat * 0.95, 0.22, rng, true);
                    pluck(b, t, f / 2, l * beat, 0.15, rng, true);
                }
            }
            t += l * beat;
        }
    }
    // bass / drone on the root and fifth each bar
    for (int bar = 0; bar < p.bars; ++bar) {
        double t = bar * 4 * beat;
        // Degree 3 is 7 semitones above the root in both scales, so every fourth bar rests on the
        // fifth. Subtracting 24 puts the line two octaves down.
        int bassNote = note(bar % 4 == 3 ? 3 : 0) - 24;
        pluck(b, t, midiToHz(bassNote), 4 * beat, p.calm ? 0.25 : 0.3, rng, true);
        if (p.calm) pluck(b, t + 2 * beat, midiToHz(bassNote + 7), 2 * beat, 0.18, rng, true);
    }
    if (p.drums) {
        for (int bar = 0; bar < p.bars; ++bar) {
            for (int q = 0; q < 8; ++q) {
                // q counts eighth notes, so q = 0 and q = 4 are the first and third beats.
                double t = (bar * 4 + q * 0.5) * beat;
                bool downbeat = q % 4 == 0;
                if (p.heavy) {
                    if (q % 2 == 0) kick(b, t, downbeat ? 0.9 : 0.55, true, 38, 0.5);
                    if (q == 3 || q == 7) noiseHit(b, t, 0.35, 18, 0.25, rng, true);
                } else if (p.march) {
                    if (q % 4 == 0) kick(b, t, 0.8, true);
                    noiseHit(b, t, q % 2 ? 0.18 : 0.3, 30, 0.5, rng, true, 0.15);
                    // An extra hit a sixteenth after the last eighth, leading into the next bar.
                    if (q == 7) noiseHit(b, t + 0.25 * beat, 0.2, 30, 0.5, rng, true, 0.12);
                } else {
                    if (downbeat || q == 5) kick(b, t, 0.75, true);
                    if (q == 2 || q == 6) noiseHit(b, t, 0.32, 20, 0.35, rng, true);
                    noiseHit(b, t, 0.06, 60, 0.9, rng, true, 0.05);  // rim ticks
                }
            }
        }
        if (p.heavy) gong(b, 0, 110, 0.35, true);
    } else if (p.calm) {
        for (int bar = 0; bar < p.bars; bar += 2)
            kick(b, bar * 4 * beat, 0.3, true, 50, 0.6);  // soft frame drum
    }
    // Comes after every voice, so that the peak is measured with the wrapped tails included.
    normalize(b, 0.85);
    return b;
}

// The skills' sounds, each over a buffer of 1.2 s.
void rowSweepSound(Buffer& b, Rng& rng) {  // sweeping slash wave
    sweep(b, 0, 0.9, 0.9, 0.03, 0.7, rng, 0.3);
    tone(b, 0, 300, 900, 0.6, 0.2, 3, false, false);
}

void areaBlastSound(Buffer& b, Rng& rng) {  // thunder blast
    kick(b, 0, 1.0, false, 35, 0.9);
    noiseHit(b, 0, 0.9, 4, 0.15, rng, false, 1.1);
}

void budgetedSweepSound(Buffer& b, Rng& rng) {  // a volley of arrows
    // The last arrow starts by 0.86 s and lasts 0.08 s, so the volley fits in the buffer even with
    // the largest random delay.
    for (int i = 0; i < 14; ++i) {
        double t = 0.05 + i * 0.06 + rng.range(0, 0.03);
        noiseHit(b, t, 0.5, 40, 0.7, rng, false, 0.08);
        tone(b, t, 1800, 900, 0.08, 0.15, 20, false, false);
    }
}

void freezeSound(Buffer& b, Rng& rng) {  // ice: glassy chimes over a cold hiss
    // The chimes cycle through 1568, 1882 and 2195 Hz. The last starts at 0.6 s and lasts 0.7 s,
    // so its end falls past the 1.2 s buffer and is dropped.
    for (int i = 0; i < 7; ++i)
        tone(b, i * 0.1, 1568 * (1 + 0.2 * (i % 3)), 1568 * (1 + 0.2 * (i % 3)), 0.7, 0.25, 5, false, false);
    sweep(b, 0, 1.1, 0.3, 0.5, 0.8, rng, 0.2);
}

void doubleRowSound(Buffer& b, Rng& rng) {  // dragon roar: low growl sliding up, with breath
    tone(b, 0, 80, 160, 1.0, 0.6, 1.5, true, false);
    sweep(b, 0, 1.0, 0.5, 0.05, 0.3, rng, 0.4);
}

void whirlwindSound(Buffer& b, Rng& rng) {  // whirlwind
    // One layer brightens while the later one darkens, so the gust seems to rise and pass.
    sweep(b, 0, 1.15, 1.0, 0.02, 0.25, rng, 0.5);
    sweep(b, 0.2, 0.9, 0.5, 0.2, 0.05, rng, 0.5);
}

}  // namespace

std::vector<uint8_t> encodeMp3(const std::vector<float>& samples) {
    std::vector<short> pcm(samples.size());
    // Clamping comes first so that the value fits a short; full scale is 32000, a little under the
    // limit of 32767.
    for (size_t i = 0; i < samples.size(); ++i)
        pcm[i] = static_cast<short>(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32000));
    lame_global_flags* gf = lame_init();
    lame_set_num_channels(gf, 1);
    lame_set_in_samplerate(gf, kSampleRate);
    lame_set_out_samplerate(gf, kSampleRate);
    lame_set_brate(gf, 64);
    lame_set_mode(gf, MONO);
    lame_set_quality(gf, 5);
    // Leaves out the info frame LAME puts at the front, which would have to be filled in once
    // encoding is done.
    lame_set_bWriteVbrTag(gf, 0);
    std::vector<uint8_t> out;
    // Must follow all the settings, as it fixes them. On failure the caller gets an empty vector.
    if (lame_init_params(gf) < 0) {
        lame_close(gf);
        return out;
    }
    // LAME's worst case for one call: 1.25 bytes a sample plus 7200.
    std::vector<unsigned char> buf(static_cast<size_t>(1.25 * static_cast<double>(pcm.size()) + 7200));
    // Both channel pointers get the same samples, as the stream is mono. The result is a byte
    // count, or negative on an error.
    int n = lame_encode_buffer(gf, pcm.data(), pcm.data(), static_cast<int>(pcm.size()), buf.data(),
                               static_cast<int>(buf.size()));
    if (n > 0) out.insert(out.end(), buf.begin(), buf.begin() + n);
    // The encoder holds back samples until a frame is full; without the flush the end of the sound
    // would be lost.
    n = lame_encode_flush(gf, buf.data(), static_cast<int>(buf.size()));
    if (n > 0) out.insert(out.end(), buf.begin(), buf.begin() + n);
    lame_close(gf);
    return out;
}

std::vector<uint8_t> encodeWav(const std::vector<float>& samples) {
    std::vector<uint8_t> out;
    // Writes the low byte first, as WAV requires, whatever the byte order of the machine.
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto u16 = [&](uint16_t v) {
        out.push_back(static_cast<uint8_t>(v));
        out.push_back(static_cast<uint8_t>(v >> 8));
    };
    uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size counts what follows it: 36 more header bytes and the data.
    u32(36 + dataBytes);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(kSampleRate);
    // Bytes per second, two for each mono sample; the next two fields are bytes per sample frame
    // and bits per sample.
    u32(kSampleRate * 2);
    u16(2);
    u16(16);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    u32(dataBytes);
    // Going through int16_t keeps the two's complement bits: -0.5 becomes -16000, which is 0xC180
    // and is written as 80 C1.
    for (float v : samples)
        u16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32000))));
    return out;
}

std::vector<float> synthMusic(const std::string& file) {
    const std::vector<int> major = {0, 2, 4, 7, 9}, minor = {0, 3, 5, 7, 10};
    // The plan for a name that matches none below, so an unknown music file still gets a tune.
    MusicPlan p{1, 120, 6, major, 62, true, false, false, false};
    if (file == assets::fightMusic(1))
        p = {11, 132, 8, major, 62, true, false, false, false};
    else if (file == assets::fightMusic(2))
        p = {12, 140, 8, major, 64, true, false, false, false};
    else if (file == assets::troopsMusic(1))
        p = {21, 116, 6, major, 60, true, false, true, false};
    else if (file == assets::troopsMusic(2))
        p = {22, 124, 6, minor, 62, true, false, true, false};
    else if (file == assets::bossMusic(1))
        p = {31, 100, 5, minor, 57, true, true, false, false};
    else if (file == assets::bossMusic(2))
        p = {32, 108, 6, minor, 55, true, true, false, false};
    else if (file == assets::kChapterMusic)
        p = {41, 76, 4, major, 67, false, false, false, true};
    else if (file == assets::kCreateCharacterMusic)
        p = {42, 84, 4, minor, 64, false, false, false, true};
    Buffer b = renderMusic(p);
    return b.s;
}

std::vector<float> synthEffect(const std::string& file) {
    const std::string stem = fs::path(file).stem().string();
    // Seeding from the name gives a file the same noise on every run, whatever order the jobs run
    // in.
    Rng rng(hashString(stem));
    if (file == assets::kAttackSound) {
        Buffer b(0.3);
        sweep(b, 0, 0.28, 0.8, 0.05, 0.6, rng, 0.6);
        normalize(b, 0.8);
        return b.s;
    }
    if (file == assets::kHurtSound) {
        Buffer b(0.35);
        kick(b, 0, 0.9, false, 70, 0.25);
        noiseHit(b, 0, 0.6, 25, 0.4, rng, false, 0.2);
        normalize(b, 0.85);
        return b.s;
    }
    if (file == assets::kDeadSound) {
        Buffer b(0.7);
        // a falling grunt: a buzzy tone sliding down, through a body thud
        tone(b, 0, 220, 90, 0.55, 0.5, 4, true, false);
        tone(b, 0, 440, 180, 0.4, 0.15, 6, false, false);
        kick(b, 0.35, 0.8, false, 50, 0.3);
        noiseHit(b, 0.35, 0.4, 14, 0.2, rng, false, 0.3);
        normalize(b, 0.85);
        return b.s;
    }
    if (file == assets::kMoneySound) {
        Buffer b(0.45);
        tone(b, 0, 2093, 2093, 0.4, 0.4, 9, false, false);
        tone(b, 0, 3136, 3136, 0.4, 0.25, 12, false, false);
        tone(b, 0.07, 2637, 2637, 0.35, 0.35, 10, false, false);
        normalize(b, 0.7);
        return b.s;
    }
    // skills: the id ends the name (assets::skillSound)
    int skill = std::atoi(stem.c_str() + stem.rfind('_') + 1);
    Buffer b(1.2);
    static constexpr std::pair<SkillId, void (*)(Buffer&, Rng&)> kVoices[] = {
        {SkillId::rowSweep, &rowSweepSound},           {SkillId::areaBlast, &areaBlastSound},
        {SkillId::budgetedSweep, &budgetedSweepSound}, {SkillId::freeze, &freezeSound},
        {SkillId::doubleRow, &doubleRowSound},         {SkillId::whirlwind, &whirlwindSound}};
    // Checked while compiling, so the table and the set of skills cannot drift apart unnoticed.
    static_assert(coversEverySkill(kVoices));
    // An id without a voice gets a plain gong instead of silence.
    if (const auto* voice = findSkill(kVoices, skill))
        voice->second(b, rng);
    else
        gong(b, 0, 220, 0.8, false, 1.1);
    normalize(b, 0.85);
    return b.s;
}

std::vector<std::string> soundFiles(const std::vector<int>& skills) {
    std::vector<std::string> files = assets::musicFiles();
    files.insert(files.end(), std::begin(assets::kEffectSounds), std::end(assets::kEffectSounds));
    for (int s : skills) files.push_back(assets::skillSound(s));
    return files;
}

void addSoundJobs(std::vector<Job>& jobs, const BakeContext& ctx) {
    const std::vector<std::string> music = assets::musicFiles();
    for (const std::string& file : soundFiles(ctx.cast.skills)) {
        bool loop = std::find(music.begin(), music.end(), file) != music.end();
        bool wav = fs::path(file).extension() == ".wav";
        // The lambda copies file and the flags, because it runs after this loop and its temporary
        // vector are gone.
        jobs.push_back({file,
                        [file, loop, wav](const fs::path& out) {
                            std::vector<float> pcm = loop ? synthMusic(file) : synthEffect(file);
                            return writeBytes(out / file, wav ? encodeWav(pcm) : encodeMp3(pcm));
                        },
                        loop ? 10 : 1});
    }
}

}  // namespace assetgen
