// The image codec of SDL2_image (PNG and JPEG, and the other formats it reads), converting to RGBA byte
// order. Made on the main thread: it sets up SDL2_image's format decoders once, so decoding threads and
// synchronous loads never race to do it.
#pragma once

#include "engine/resources/image_decoder.h"

namespace engine {

class SdlImageCodec : public ImageDecoder::Codec {
  public:
    SdlImageCodec();
    std::optional<ImageDecoder::Image> decode(const std::vector<unsigned char>& bytes, int maxSide,
                                              std::string* error) const override;
};

}  // namespace engine
