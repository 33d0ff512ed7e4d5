#include "engine/sdl/SdlTextWorker.h"

#include "engine/sdl/SdlFonts.h"

namespace Engine {

SdlTextWorker::SdlTextWorker(SdlFontLibrary& faces) : fonts(std::make_unique<SdlFontLibrary>()) {
    fonts->UseFacesOf(faces);
    jobs = std::make_unique<KeyedWorkQueue<Job, Result>>(
        1,
        [this](Job& job) {
            Result result;
            SDL_Surface* surface = fonts->RenderRun(job.text, job.style, job.pixelSize, &result.baseline);
            result.picture = PreparePicture(surface, job.keep);
            return result;
        },
        [this] {
            fonts->CloseAll();
            // SDL keeps a per-thread error text that only its own threads free when they end.
            SDL_TLSCleanup();
        });
}

SdlTextWorker::~SdlTextWorker() {
    // The thread goes first: it uses the faces.
    jobs.reset();
}

}  // namespace Engine
